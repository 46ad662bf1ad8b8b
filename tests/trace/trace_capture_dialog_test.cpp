#include "trace/trace_capture_dialog.h"

#include <gtest/gtest.h>

#include "support/found_box.h"
#include "support/temporary_directory.h"
#include "trace/trace_bench.h"
#include "trace/trace_ids.h"
#include "ui/headless_dialog.h"
#include "ui/headless_host.h"

namespace tolvarine {
namespace {

using test_support::Banner;
using test_support::Bytes;
using test_support::DebugText;
using test_support::ReadTraceFile;
using test_support::WaitUntil;

// The box vanishes while the dialog captures: the reader ends by itself, the dialog stays as it is until the
// user stops it, and the file and the count keep what came before.
TEST(CaptureDialog, UnpluggedBoxEndsTheReaderButNotTheDialog) {
  test_support::TemporaryWorkingDirectory scratch;
  test_support::FoundBox box;
  ASSERT_TRUE(box.session.Link().OpenDevicePort());
  ui::HeadlessHost host;
  TraceCaptureDialog dialog(host);
  dialog.StorePort(box.session.Link().OpenPortOrNull());
  host.Expect(kTraceCaptureTemplate, [&](ui::HeadlessDialog& shown) {
    const sim::SimTime until = box.sim.clock.Now() + std::chrono::seconds(1);
    EXPECT_TRUE(WaitUntil([&] { return box.sim.clock.Now() >= until; }));
    box.sim.driver.Unplug(box.sim.port_name);
    EXPECT_TRUE(WaitUntil([&] { return !dialog.ReaderRunning(); }));
    EXPECT_FALSE(shown.Ended());
    EXPECT_EQ(shown.Text(kTraceMessageText), TraceCaptureDialog::kStartedText);
    EXPECT_TRUE(shown.Click(ui::kIdOk));
  });
  dialog.DoModal();

  EXPECT_TRUE(host.Problems().empty());
  const Bytes file = ReadTraceFile();
  ASSERT_GE(file.size(), 48u);
  EXPECT_GT(dialog.CapturedCount(), 0);
  EXPECT_EQ(static_cast<std::size_t>(dialog.CapturedCount()), file.size() - 48);
  // Nobody asked before the dialog did: its own "/d" started the output, all of which is in the file.
  Bytes expected = Banner();
  const Bytes text = DebugText(0, file.size() - 48);
  expected.insert(expected.end(), text.begin(), text.end());
  EXPECT_EQ(file, expected);
}

}  // namespace
}  // namespace tolvarine
