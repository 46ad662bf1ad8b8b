// tolvarine-cli update on the simulated box (virtual time).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "cli/commands/update_progress.h"
#include "cli/exit_codes.h"
#include "firmware/update_fixture.h"
#include "firmware/update_result_dialog.h"
#include "sim/sim_bench.h"
#include "support/cli_fixture.h"

namespace tolvarine::cli {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class CliUpdate : public test_support::CliOnSimulatedBox {
 protected:
  CliUpdate() : CliOnSimulatedBox(sim::BoxConfig{.firmware_version = 0x703}) {}

  int Run(std::vector<std::string> args) {
    const test_support::StandardInputFromNull no_terminal;
    return CliOnSimulatedBox::Run(std::move(args));
  }
};

TEST_F(CliUpdate, YesUpdatesAfterTheCheckAndPrintsTheResultAfterTheLog) {
  EXPECT_EQ(Run({"update", "--yes"}), kExitSuccess);
  const std::vector<std::string> lines = OutLines();
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines.front(), " Search Device ...");
  EXPECT_THAT(std::vector<std::string>(lines.end() - 5, lines.end()),
              ElementsAre(" Reboot MCU ", " ", " Success ", " ", UpdateResultDialog::kDoneText));
  EXPECT_THAT(
      err_.str(),
      HasSubstr("Update firmware will clear all paired Bluetooth devices information and parameters."));
  EXPECT_TRUE(test_support::FlashHoldsUpdate(sim_.BoxNow().Flash().Contents(), CarriedFirmwareImage(),
                                             sim::BoxConfig{}.bt_address));
  EXPECT_TRUE(sim_.driver.AllClosed());
}

TEST_F(CliUpdate, WithoutYesAndWithoutATerminalTheUpdateIsCancelled) {
  EXPECT_EQ(Run({"update"}), kExitCancelled);
  EXPECT_EQ(OutLines().back(), " Firmware update cancelled");
  EXPECT_TRUE(
      std::none_of(sim_.box.FrameLog().begin(), sim_.box.FrameLog().end(),
                   [](const sim::FrameRecord& r) { return r.frame.kind == sim::FrameKind::BootHandshake; }));
}

TEST_F(CliUpdate, AFailedUpdateExitsWithOne) {
  sim_.box.Faults().rules.push_back(
      {.match = {.kind = sim::FrameKind::FlashStatusRead}, .fault = {.ignore = true}});
  EXPECT_EQ(Run({"update", "--yes"}), kExitFailed);
  const std::vector<std::string> lines = OutLines();
  EXPECT_THAT(std::vector<std::string>(lines.end() - 2, lines.end()),
              ElementsAre(" Please re-install the device and try again.", UpdateResultDialog::kFailedText));
}

TEST(CliUpdateProgress, RewritesItsLineWithRateAndTimeLeft) {
  sim::VirtualClock clock;
  std::ostringstream out;
  UpdateProgress progress(out, clock);
  progress.Report(0, 253);
  clock.Sleep(std::chrono::milliseconds(100));
  progress.Report(1, 253);
  clock.Sleep(std::chrono::milliseconds(100));
  progress.Report(2, 253);
  progress.Report(0, 253);  // a later pass starts a line of its own
  EXPECT_EQ(out.str(),
            " Writing flash: 0 of 253 blocks\x1b[K\n"
            "\x1b[A\r Writing flash: 1 of 253 blocks, 41.0 kB/s, 25 s left\x1b[K\n"
            "\x1b[A\r Writing flash: 2 of 253 blocks, 41.0 kB/s, 25 s left\x1b[K\n"
            " Writing flash: 0 of 253 blocks\x1b[K\n");
}

TEST(CliUpdateProgress, WithoutEscapeSequencesRedrawsOneLineWithCarriageReturns) {
  sim::VirtualClock clock;
  std::ostringstream out;
  UpdateProgress progress(out, clock, LineRedraw::CarriageReturn);
  progress.Report(0, 102);
  clock.Sleep(std::chrono::milliseconds(100));
  progress.Report(1, 102);
  progress.Report(2, 102);  // a line shorter than the one before it
  progress.Report(0, 102);  // a later pass, after one cut short, starts a line of its own
  progress.Finish();
  EXPECT_EQ(out.str(),
            "\r Writing flash: 0 of 102 blocks"
            "\r Writing flash: 1 of 102 blocks, 41.0 kB/s, 10 s left"
            "\r Writing flash: 2 of 102 blocks, 81.9 kB/s, 5 s left \n"
            "\r Writing flash: 0 of 102 blocks\n");
}

TEST(CliUpdateProgress, WithoutEscapeSequencesTheLastBlockEndsTheLine) {
  sim::VirtualClock clock;
  std::ostringstream out;
  UpdateProgress progress(out, clock, LineRedraw::CarriageReturn);
  progress.Report(0, 1);
  progress.Report(1, 1);
  progress.Finish();  // nothing left open
  EXPECT_EQ(out.str(), "\r Writing flash: 0 of 1 blocks\r Writing flash: 1 of 1 blocks\n");
}

}  // namespace
}  // namespace tolvarine::cli
