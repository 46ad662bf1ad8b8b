#include "platform/posix/read_limits.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace tolvarine::platform::posix {
namespace {

using std::chrono::milliseconds;

TEST(ReadLimitsFor, GivesTheCommPortMeaningOfTheTimeouts) {
  constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();
  struct Case {
    const char* what;
    Timeouts timeouts;
    std::size_t n;
    ReadLimits limits;
  };
  const std::vector<Case> cases = {
      {"the link's time-outs: n + 1 ms, 1 ms gaps",
       {1, 1, 1},
       10,
       {milliseconds(11), milliseconds(1), false}},
      {"total only", {0, 2, 100}, 8, {milliseconds(116), std::nullopt, false}},
      {"gaps only: waits for the first byte", {20, 0, 0}, 8, {std::nullopt, milliseconds(20), false}},
      {"all zero: waits for all n bytes", {0, 0, 0}, 8, {std::nullopt, std::nullopt, false}},
      {"at once with what is there", {kMax, 0, 0}, 8, {milliseconds(0), std::nullopt, false}},
      {"first bytes or the constant", {kMax, kMax, 50}, 8, {milliseconds(50), std::nullopt, true}},
      {"a huge total saturates",
       {0, kMax, kMax},
       std::size_t{1} << 40,
       {milliseconds(365LL * 24 * 3600 * 1000), std::nullopt, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadLimitsFor(c.timeouts, c.n), c.limits);
  }
}

}  // namespace
}  // namespace tolvarine::platform::posix
