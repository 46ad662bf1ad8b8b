#include "platform/write_limits.h"

#include <algorithm>
#include <cstdint>

namespace tolvarine::platform {
namespace {

// multiplier * n + constant, saturated well below the clock's range (a year is "never" for a write).
std::uint64_t PortLimitMs(const Timeouts& timeouts, std::size_t n) {
  constexpr std::uint64_t kCeiling = 365ULL * 24 * 3600 * 1000;
  const std::uint64_t constant = timeouts.write_total_constant_ms;
  const std::uint64_t multiplier = timeouts.write_total_multiplier_ms;
  if (multiplier != 0 && n > (kCeiling - constant) / multiplier) {
    return kCeiling;
  }
  return multiplier * n + constant;
}

}  // namespace

WriteLimits WriteLimitsFor(const Timeouts& timeouts, std::size_t n, std::chrono::milliseconds wait) {
  const std::uint64_t port_limit = PortLimitMs(timeouts, n);
  const auto wait_limit = static_cast<std::uint64_t>(std::max<std::int64_t>(wait.count(), 1));
  const bool wait_governs = port_limit == 0 || wait_limit < port_limit;
  return {
      .limit = std::chrono::milliseconds(static_cast<std::int64_t>(wait_governs ? wait_limit : port_limit)),
      .wait_governs = wait_governs};
}

IoResult WriteOutcome(const WriteLimits& limits, std::size_t length, std::size_t sent) {
  if (sent < length && limits.wait_governs) {
    return {.ok = false, .count = sent, .error = IoError::TimedOut};
  }
  return {.ok = true, .count = sent, .error = IoError::None};
}

}  // namespace tolvarine::platform
