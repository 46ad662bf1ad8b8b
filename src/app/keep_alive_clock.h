#pragma once

#include "app/keep_alive.h"
#include "platform/clock.h"

namespace tolvarine {

// The platform's clock for a program with windows: a sleep on the user-interface thread is cut into short
// slices, with the windows kept alive between them.
class KeepAliveClock final : public platform::Clock {
 public:
  KeepAliveClock(platform::Clock& clock, KeepAlive& keep_alive) : clock_(clock), keep_alive_(keep_alive) {}

  void Sleep(std::chrono::milliseconds duration) override;
  std::uint32_t TickCount() override { return clock_.TickCount(); }

 private:
  platform::Clock& clock_;
  KeepAlive& keep_alive_;
};

}  // namespace tolvarine
