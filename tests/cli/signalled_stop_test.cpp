#include "cli/commands/signalled_stop.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <sstream>

namespace tolvarine::cli {
namespace {

TEST(SignalledStop, OneCtrlCCancelsBeforeTheErase) {
  InterruptSignals signals;
  signals.Catch();
  std::ostringstream err;
  SignalledStop stop(signals, err);
  EXPECT_FALSE(stop.StopNow(UpdateStage::BoxIntact));
  ASSERT_EQ(::raise(SIGINT), 0);
  EXPECT_TRUE(stop.StopNow(UpdateStage::BoxIntact));
  EXPECT_EQ(stop.StoppedAt(), UpdateStage::BoxIntact);
  EXPECT_EQ(err.str(), "");
}

TEST(SignalledStop, AfterTheEraseTheFirstCtrlCWarnsOnceAndTheSecondStops) {
  InterruptSignals signals;
  signals.Catch();
  std::ostringstream err;
  SignalledStop stop(signals, err);
  ASSERT_EQ(::raise(SIGINT), 0);
  EXPECT_FALSE(stop.StopNow(UpdateStage::BoxWithoutFirmware));
  EXPECT_FALSE(stop.StopNow(UpdateStage::BoxWithoutFirmware));
  const std::string warning_line = std::string(SignalledStop::kWarning).append("\n");
  EXPECT_EQ(err.str(), warning_line);
  EXPECT_EQ(stop.StoppedAt(), std::nullopt);
  ASSERT_EQ(::raise(SIGINT), 0);
  EXPECT_TRUE(stop.StopNow(UpdateStage::BoxWithoutFirmware));
  EXPECT_EQ(stop.StoppedAt(), UpdateStage::BoxWithoutFirmware);
}

// SIGHUP is what a closed terminal sends: a termination like SIGTERM.
TEST(SignalledStop, TerminationStopsAtOnceWhateverTheStage) {
  for (const int signal_number : {SIGTERM, SIGHUP}) {
    for (const UpdateStage stage : {UpdateStage::BoxIntact, UpdateStage::BoxWithoutFirmware}) {
      InterruptSignals signals;
      signals.Catch();
      std::ostringstream err;
      SignalledStop stop(signals, err);
      ASSERT_EQ(::raise(signal_number), 0);
      EXPECT_TRUE(stop.StopNow(stage));
      EXPECT_EQ(err.str(), "");
    }
  }
}

TEST(SignalledStop, NothingIsCountedBeforeCatchOrAfterTheObjectGoes) {
  {
    InterruptSignals signals;
    signals.Catch();
    ASSERT_EQ(::raise(SIGINT), 0);
    EXPECT_EQ(signals.Interrupts(), 1);
  }
  // The handler is gone: a SIGINT now would end the test program, so the disposition is checked instead.
  struct sigaction now {};
  ASSERT_EQ(::sigaction(SIGINT, nullptr, &now), 0);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
  const InterruptSignals not_catching;
  EXPECT_EQ(not_catching.Interrupts(), 0);
}

}  // namespace
}  // namespace tolvarine::cli
