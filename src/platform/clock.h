#pragma once

#include <chrono>
#include <cstdint>

namespace tolvarine::platform {

class Clock {
 public:
  virtual ~Clock() = default;

  virtual void Sleep(std::chrono::milliseconds duration) = 0;
  // Milliseconds since some fixed instant; wraps around like a 32-bit tick counter.
  virtual std::uint32_t TickCount() = 0;
};

}  // namespace tolvarine::platform
