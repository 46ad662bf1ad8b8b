#pragma once

#include "platform/clock.h"

namespace tolvarine::platform::web {

// The page's clock: a sleep waits on a timer of the page, which runs on meanwhile.
class PageClock final : public Clock {
 public:
  void Sleep(std::chrono::milliseconds duration) override;
  std::uint32_t TickCount() override;
};

}  // namespace tolvarine::platform::web
