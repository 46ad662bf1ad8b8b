// The last frames of a command reach a box that takes its bytes off the line slowly, although the port
// discards what is left and closes right after them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "link/boot_loader.h"
#include "link/device_command.h"
#include "link/device_session.h"
#include "log/message_log.h"
#include "platform/posix/posix_serial_driver.h"
#include "platform/posix/system_clock.h"
#include "platform/single_port_registry.h"
#include "platform/slow_reading_box.h"
#include "settings/setting_command.h"
#include "support/temporary_directory.h"
#include "trace/debug_trace_command.h"
#include "trace/trace_ids.h"
#include "ui/headless_dialog.h"
#include "ui/headless_host.h"

namespace tolvarine::platform::posix {
namespace {

using Bytes = std::vector<std::uint8_t>;
using std::chrono::milliseconds;

constexpr milliseconds kReadPeriod{30};
// Long enough for any byte still on its way; the box has it long before on a sound port.
constexpr milliseconds kArrivalLimit{2000};

const Bytes kDebugOn{'/', 'd'};
const Bytes kDebugOff{'/', 'q'};

Bytes Frame(DeviceCommand code) {
  FrameBuffer buffer{};
  const std::size_t length = BuildFrame(code, {}, buffer);
  return {buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(length)};
}

// The program's session on the real serial code, with the slow box on the other end of the line.
class ClosingFrames : public ::testing::Test {
 protected:
  void Start(SlowReadingBox::Answer answer = {}) {
    box_.emplace(kReadPeriod, std::move(answer));
    ASSERT_TRUE(box_->Ok());
    session_.Link().SetPortName(box_->PortPath());
  }
  SlowReadingBox& Box() { return *box_; }

  // The trace file is written to the working directory: each test writes into one of its own.
  test_support::TemporaryWorkingDirectory scratch_;
  PosixSerialDriver driver_;
  SinglePortRegistry registry_{""};
  SystemClock clock_;
  MessageLog log_;
  DeviceSession session_{driver_, registry_, clock_, log_};
  ui::HeadlessHost host_;

 private:
  std::optional<SlowReadingBox> box_;
};

TEST_F(ClosingFrames, TheCaptureEndsWithDebugOffOnTheBox) {
  Start();
  host_.Expect(kTraceCaptureTemplate,
               [](ui::HeadlessDialog& dialog) { EXPECT_TRUE(dialog.Click(ui::kIdOk)); });
  RunDebugTrace(session_, host_);
  EXPECT_FALSE(session_.Link().IsOpen());

  // A silent box: "/d" and "/q" before the capture, "/d" from the dialog, and the closing "/q".
  const Bytes expected = {'/', 'd', '/', 'q', '/', 'd', '/', 'q'};
  EXPECT_EQ(Box().ReceivedEndingWith(kDebugOff, kArrivalLimit), expected);
}

TEST_F(ClosingFrames, SettingsSwitchesAChatteringBoxOff) {
  // The box starts its debug output on "/d"; only a "/q" stops it.
  Start([](std::span<const std::uint8_t> received, const PseudoTerminal& line) {
    if (received.size() == kDebugOn.size() &&
        std::equal(kDebugOn.begin(), kDebugOn.end(), received.begin())) {
      line.Send(Bytes(200, 'x'));
    }
  });
  session_.Firmware().AssumeVersion(0x704);
  RunSetting(session_, host_);
  EXPECT_FALSE(session_.Link().IsOpen());

  const Bytes received = Box().Received();
  ASSERT_GE(received.size(), 4u);
  EXPECT_EQ(Bytes(received.begin(), received.begin() + 4), (Bytes{'/', 'd', '/', 'q'}));
}

TEST_F(ClosingFrames, TheRestartFramesReachTheBox) {
  Start();
  ASSERT_TRUE(session_.Link().OpenDevicePort());
  RebootDevice(session_);
  session_.Link().ClosePort();

  // Unanswered, each frame goes out twice: at 1,000,000 baud, then at 115,200.
  const Bytes reboot_5a = Frame(DeviceCommand::RebootWrite5A);
  const Bytes reboot_a5 = Frame(DeviceCommand::RebootWriteA5);
  Bytes expected;
  for (int rate = 0; rate < 2; ++rate) {
    for (const Bytes* frame : {&reboot_5a, &reboot_5a, &reboot_a5, &reboot_a5}) {
      expected.insert(expected.end(), frame->begin(), frame->end());
    }
  }
  EXPECT_EQ(Box().ReceivedEndingWith(reboot_a5, kArrivalLimit), expected);
}

}  // namespace
}  // namespace tolvarine::platform::posix
