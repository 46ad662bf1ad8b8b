// The Windows clock on the system it runs on (under wine in the cross build's tests).
#include "platform/windows/win32_clock.h"

#include <gtest/gtest.h>

#include <chrono>

namespace tolvarine::platform::windows {
namespace {

TEST(Win32Clock, SleepsAtLeastTheTimeAskedAndTheTickCountFollows) {
  Win32Clock clock;
  const auto start = std::chrono::steady_clock::now();
  const std::uint32_t first_tick = clock.TickCount();
  for (int i = 0; i < 4; ++i) {
    clock.Sleep(std::chrono::milliseconds(5));
  }
  const auto slept = std::chrono::steady_clock::now() - start;
  const std::uint32_t ticks = clock.TickCount() - first_tick;
  EXPECT_GE(slept, std::chrono::milliseconds(20));
  EXPECT_GE(ticks, 19u);  // the tick count truncates to whole milliseconds
  clock.Sleep(std::chrono::milliseconds(0));
}

}  // namespace
}  // namespace tolvarine::platform::windows
