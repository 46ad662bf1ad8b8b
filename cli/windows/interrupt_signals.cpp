#include "cli/interrupt_signals.h"

#include <windows.h>

#include <atomic>

namespace tolvarine::cli {
namespace {

// The console calls its handler on a thread of its own, with nothing but static storage to reach.
std::atomic<int> interrupts{0};
std::atomic<int> terminations{0};

// Ctrl-C counts as an interrupt; Ctrl-Break, a closed console window, a logoff or a shutdown ask the program
// to end, as SIGTERM does on other systems.
BOOL WINAPI CountControlEvent(DWORD event) {
  (event == CTRL_C_EVENT ? interrupts : terminations).fetch_add(1, std::memory_order_relaxed);
  return TRUE;
}

}  // namespace

void InterruptSignals::Catch() {
  if (catching_) {
    return;
  }
  catching_ = true;
  interrupts = 0;
  terminations = 0;
  ::SetConsoleCtrlHandler(CountControlEvent, TRUE);
}

InterruptSignals::~InterruptSignals() {
  if (catching_) {
    ::SetConsoleCtrlHandler(CountControlEvent, FALSE);
  }
}

int InterruptSignals::Interrupts() const {
  return !catching_ ? 0 : interrupts.load(std::memory_order_relaxed);
}

bool InterruptSignals::Terminated() const {
  return catching_ && terminations.load(std::memory_order_relaxed) > 0;
}

}  // namespace tolvarine::cli
