#include "platform/write_limits.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>

namespace tolvarine::platform {
namespace {

using std::chrono::milliseconds;

// The link's write time-outs: 3 ms a byte and 3 ms, awaited at most 500 ms.
constexpr Timeouts kLinkTimeouts{.read_interval_ms = 1,
                                 .read_total_multiplier_ms = 1,
                                 .read_total_constant_ms = 1,
                                 .write_total_multiplier_ms = 3,
                                 .write_total_constant_ms = 3};
constexpr milliseconds kLinkWait{500};

// Every system ends a write the line holds up by the same rule: the port's time-outs make a short write,
// which the exchange goes on from; the wait, when it comes first, makes a failed one.
TEST(WriteLimits, TheLineHoldingAWriteUpEndsItByTheSameRuleOnEverySystem) {
  struct Case {
    const char* what;
    Timeouts timeouts;
    std::size_t length;
    milliseconds wait;
    std::size_t sent;
    milliseconds limit;
    bool ok;
    IoError error;
  };
  const Case cases[] = {
      {"a two-byte frame that nothing of goes", kLinkTimeouts, 2, kLinkWait, 0, milliseconds(9), true,
       IoError::None},
      {"a parameter frame, half of it gone", kLinkTimeouts, 10, kLinkWait, 5, milliseconds(33), true,
       IoError::None},
      {"the longest frame the port's time-outs still end", kLinkTimeouts, 165, kLinkWait, 0,
       milliseconds(498), true, IoError::None},
      {"one byte more: the wait comes first", kLinkTimeouts, 166, kLinkWait, 0, kLinkWait, false,
       IoError::TimedOut},
      {"a flash block frame", kLinkTimeouts, 4108, kLinkWait, 1000, kLinkWait, false, IoError::TimedOut},
      {"a port without write time-outs", {}, 2, kLinkWait, 0, kLinkWait, false, IoError::TimedOut},
      {"a whole write", kLinkTimeouts, 2, kLinkWait, 2, milliseconds(9), true, IoError::None},
      {"no wait at all still gives the write a moment",
       {},
       2,
       milliseconds(0),
       0,
       milliseconds(1),
       false,
       IoError::TimedOut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WriteLimits limits = WriteLimitsFor(c.timeouts, c.length, c.wait);
    EXPECT_EQ(limits.limit, c.limit);
    const IoResult outcome = WriteOutcome(limits, c.length, c.sent);
    EXPECT_EQ(outcome.ok, c.ok);
    EXPECT_EQ(outcome.count, c.sent);
    EXPECT_EQ(outcome.error, c.error);
  }
}

}  // namespace
}  // namespace tolvarine::platform
