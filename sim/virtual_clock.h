#pragma once

#include <cstdint>

#include "platform/clock.h"
#include "sim/sim_time.h"

namespace tolvarine::sim {

// Virtual time for tests: nothing waits, sleeping and waiting for the box only move the clock forward.
class VirtualClock final : public platform::Clock {
 public:
  explicit VirtualClock(std::uint32_t tick_at_zero = 0x10000) : tick_at_zero_(tick_at_zero) {}

  void Sleep(std::chrono::milliseconds duration) override { now_ += duration; }
  std::uint32_t TickCount() override {
    return tick_at_zero_ + static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now_).count());
  }

  [[nodiscard]] SimTime Now() const { return now_; }
  void AdvanceTo(SimTime instant) {
    if (instant > now_) {
      now_ = instant;
    }
  }

 private:
  SimTime now_{0};
  std::uint32_t tick_at_zero_;
};

}  // namespace tolvarine::sim
