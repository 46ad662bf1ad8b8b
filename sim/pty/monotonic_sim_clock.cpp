/*
 * Measures real time since construction on CLOCK_MONOTONIC, which changes to the wall clock do not
 * move, and turns a later instant into the relative time-out ppoll takes.
 */
#include "sim/pty/monotonic_sim_clock.h"

#include <chrono>

namespace tolvarine::sim {
namespace {

std::chrono::nanoseconds Monotonic() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

}  // namespace

MonotonicSimClock::MonotonicSimClock() {
  ::clock_gettime(CLOCK_MONOTONIC, &start_);
}

SimTime MonotonicSimClock::Now() const {
  const std::chrono::nanoseconds start =
      std::chrono::seconds(start_.tv_sec) + std::chrono::nanoseconds(start_.tv_nsec);
  return std::chrono::duration_cast<SimTime>(Monotonic() - start);
}

timespec MonotonicSimClock::TimeoutUntil(SimTime instant) const {
  const SimTime left = instant - Now();
  // ppoll refuses a negative time-out with EINVAL, so an instant already past becomes a zero wait.
  if (left <= SimTime::zero()) {
    return {};
  }
  // tv_nsec must stay below one second: 2.5 s left becomes 2 s and 500,000,000 ns.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
  return {.tv_sec = static_cast<time_t>(seconds.count()),
          .tv_nsec = static_cast<long>(std::chrono::nanoseconds(left - seconds).count())};
}

}  // namespace tolvarine::sim
