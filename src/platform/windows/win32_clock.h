#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace tolvarine::platform::windows {

// Milliseconds from the performance counter, and sleeps that keep to the millisecond: Windows' default sleep
// granularity (about 15.6 ms) would stretch the 5 ms spacing of the boot loader's sync frames threefold.
// Sleeps wait on a high-resolution waitable timer; where the system has none, the clock raises the system's
// timer resolution to 1 ms for as long as it lives.
class Win32Clock final : public Clock {
 public:
  Win32Clock();
  ~Win32Clock() override;
  Win32Clock(const Win32Clock&) = delete;
  Win32Clock& operator=(const Win32Clock&) = delete;

  void Sleep(std::chrono::milliseconds duration) override;
  std::uint32_t TickCount() override;

 private:
  std::int64_t counts_per_second_ = 1;
  bool high_resolution_timers_ = false;
};

}  // namespace tolvarine::platform::windows
