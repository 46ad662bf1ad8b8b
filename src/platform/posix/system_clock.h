#pragma once

#include "platform/clock.h"

namespace tolvarine::platform::posix {

// The real clock: sleeps on the monotonic clock and counts milliseconds from an arbitrary start.
class SystemClock final : public Clock {
 public:
  void Sleep(std::chrono::milliseconds duration) override;
  std::uint32_t TickCount() override;
};

}  // namespace tolvarine::platform::posix
