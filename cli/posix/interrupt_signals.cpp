#include "cli/interrupt_signals.h"

#include <signal.h>

#include <atomic>

namespace tolvarine::cli {
namespace {

// A signal handler reaches only static storage; lock-free atomics are safe to touch from it.
std::atomic<int> interrupts{0};
std::atomic<int> terminations{0};
static_assert(std::atomic<int>::is_always_lock_free);

struct sigaction previous_interrupt {};
struct sigaction previous_termination {};

void Count(int signal_number) {
  (signal_number == SIGINT ? interrupts : terminations).fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

void InterruptSignals::Catch() {
  if (catching_) {
    return;
  }
  catching_ = true;
  interrupts = 0;
  terminations = 0;
  struct sigaction counting {};
  counting.sa_handler = Count;
  sigemptyset(&counting.sa_mask);
  // Interrupted calls resume: the serial code and the sleeps would otherwise see errors for a key press.
  counting.sa_flags = SA_RESTART;
  ::sigaction(SIGINT, &counting, &previous_interrupt);
  ::sigaction(SIGTERM, &counting, &previous_termination);
}

InterruptSignals::~InterruptSignals() {
  if (!catching_) {
    return;
  }
  ::sigaction(SIGINT, &previous_interrupt, nullptr);
  ::sigaction(SIGTERM, &previous_termination, nullptr);
}

void InterruptSignals::StopFinished() {}

int InterruptSignals::Interrupts() const {
  return !catching_ ? 0 : interrupts.load(std::memory_order_relaxed);
}

bool InterruptSignals::Terminated() const {
  return catching_ && terminations.load(std::memory_order_relaxed) > 0;
}

}  // namespace tolvarine::cli
