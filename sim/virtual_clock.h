#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

#include "platform/clock.h"
#include "sim/sim_time.h"

namespace tolvarine::sim {

// Virtual time for tests: nothing waits, sleeping and waiting for the box only move the clock forward. Safe
// to share between threads (a capture's reader thread and the thread that stops it): the instant only grows.
class VirtualClock final : public platform::Clock {
 public:
  explicit VirtualClock(std::uint32_t tick_at_zero = 0x10000) : tick_at_zero_(tick_at_zero) {}

  void Sleep(std::chrono::milliseconds duration) override { now_us_.fetch_add(SimTime(duration).count()); }
  std::uint32_t TickCount() override {
    return tick_at_zero_ +
           static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(Now()).count());
  }

  [[nodiscard]] SimTime Now() const { return SimTime(now_us_.load()); }
  void AdvanceTo(SimTime instant) {
    SimTime::rep current = now_us_.load();
    while (instant.count() > current && !now_us_.compare_exchange_weak(current, instant.count())) {
    }
  }

 private:
  std::atomic<SimTime::rep> now_us_{0};
  std::uint32_t tick_at_zero_;
};

}  // namespace tolvarine::sim
