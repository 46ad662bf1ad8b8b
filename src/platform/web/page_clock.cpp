#include "platform/web/page_clock.h"

#include "platform/web/page_imports.h"

namespace tolvarine::platform::web {

void PageClock::Sleep(std::chrono::milliseconds duration) {
  const auto ms = duration.count() < 0 ? 0 : static_cast<std::uint32_t>(duration.count());
  SuspendOnPage([ms] { tolvarine_page_sleep(ms); });
}

std::uint32_t PageClock::TickCount() {
  return tolvarine_page_tick_count();
}

}  // namespace tolvarine::platform::web
