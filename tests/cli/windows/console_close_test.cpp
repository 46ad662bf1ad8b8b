// A Windows console that is closed (or a logoff, a shutdown) ends the process as soon as the control handler
// returns: the handler holds the process until the update's stop is done, as SIGTERM's stop would be.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <sstream>
#include <thread>

#include "cli/commands/signalled_stop.h"
#include "cli/interrupt_signals.h"
#include "cli/windows/console_control.h"

namespace tolvarine::cli {
namespace {

using std::chrono::milliseconds;

TEST(ConsoleClose, TheHandlerWaitsForTheStopThatTheCloseAskedFor) {
  for (const DWORD event : {CTRL_CLOSE_EVENT, CTRL_LOGOFF_EVENT, CTRL_SHUTDOWN_EVENT}) {
    InterruptSignals signals;
    signals.Catch();
    std::ostringstream err;
    SignalledStop stop(signals, err);
    auto handler = std::async(std::launch::async, [event] { return OnConsoleControl(event); });

    // The command sees a termination and stops, even after the erase.
    while (!signals.Terminated()) {
      std::this_thread::yield();
    }
    EXPECT_TRUE(stop.StopNow(UpdateStage::BoxWithoutFirmware)) << event;
    EXPECT_EQ(handler.wait_for(milliseconds(200)), std::future_status::timeout)
        << "the handler returned, and so the process ended, before the stop was done";
    signals.StopFinished();
    EXPECT_EQ(handler.get(), TRUE);
  }
}

TEST(ConsoleClose, CtrlCAndCtrlBreakDoNotWait) {
  InterruptSignals signals;
  signals.Catch();
  EXPECT_EQ(OnConsoleControl(CTRL_C_EVENT), TRUE);
  EXPECT_EQ(signals.Interrupts(), 1);
  EXPECT_FALSE(signals.Terminated());
  EXPECT_EQ(OnConsoleControl(CTRL_BREAK_EVENT), TRUE);
  EXPECT_TRUE(signals.Terminated());
}

}  // namespace
}  // namespace tolvarine::cli
