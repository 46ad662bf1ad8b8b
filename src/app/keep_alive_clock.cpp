#include "app/keep_alive_clock.h"

#include <algorithm>

namespace tolvarine {

// The slices add up to the duration asked for; the time the windows take comes on top, which a pause that
// only has to be long enough allows.
void KeepAliveClock::Sleep(std::chrono::milliseconds duration) {
  if (!keep_alive_.OnUiThread()) {
    clock_.Sleep(duration);
    return;
  }
  while (duration > std::chrono::milliseconds::zero()) {
    const std::chrono::milliseconds slice = std::min(duration, KeepAlive::kPoll);
    clock_.Sleep(slice);
    duration -= slice;
    keep_alive_.TickIfDue();
  }
}

}  // namespace tolvarine
