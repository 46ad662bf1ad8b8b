#include "cli/interrupt_signals.h"

#include <windows.h>

#include <atomic>

#include "cli/windows/console_control.h"

namespace tolvarine::cli {
namespace {

// Windows gives a closing console's handler 5 seconds, a logoff's or a shutdown's at least that, before it
// ends the process anyway; the stop's last frames and line take well under a second.
constexpr DWORD kStopWaitMs = 4500;

// The console calls its handler on a thread of its own, with nothing but static storage to reach.
std::atomic<int> interrupts{0};
std::atomic<int> terminations{0};
// Set once the stop is done; manual reset, so every handler still waiting sees it.
HANDLE stop_finished = nullptr;

bool EndsTheProcessOnReturn(DWORD event) {
  return event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
}

}  // namespace

// Ctrl-C counts as an interrupt; Ctrl-Break, a closed console window, a logoff or a shutdown ask the program
// to end, as SIGTERM does on other systems. For the last three the process ends when this returns, so it
// waits for the stop to be done first.
BOOL WINAPI OnConsoleControl(DWORD event) {
  (event == CTRL_C_EVENT ? interrupts : terminations).fetch_add(1, std::memory_order_relaxed);
  if (EndsTheProcessOnReturn(event) && stop_finished != nullptr) {
    ::WaitForSingleObject(stop_finished, kStopWaitMs);
  }
  return TRUE;
}

void InterruptSignals::Catch() {
  if (catching_) {
    return;
  }
  catching_ = true;
  interrupts = 0;
  terminations = 0;
  if (stop_finished == nullptr) {
    stop_finished = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  } else {
    ::ResetEvent(stop_finished);
  }
  ::SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

InterruptSignals::~InterruptSignals() {
  if (catching_) {
    StopFinished();
    ::SetConsoleCtrlHandler(OnConsoleControl, FALSE);
  }
}

void InterruptSignals::StopFinished() {
  if (catching_ && stop_finished != nullptr) {
    ::SetEvent(stop_finished);
  }
}

int InterruptSignals::Interrupts() const {
  return !catching_ ? 0 : interrupts.load(std::memory_order_relaxed);
}

bool InterruptSignals::Terminated() const {
  return catching_ && terminations.load(std::memory_order_relaxed) > 0;
}

}  // namespace tolvarine::cli
