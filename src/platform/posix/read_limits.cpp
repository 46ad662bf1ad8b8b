#include "platform/posix/read_limits.h"

#include <cstdint>
#include <limits>

namespace tolvarine::platform::posix {
namespace {

constexpr std::uint32_t kMaxTimeout = std::numeric_limits<std::uint32_t>::max();

// multiplier * n + constant, saturated well below the clock's range (a year is "never" for a read).
std::chrono::milliseconds TotalTime(std::uint32_t multiplier, std::size_t n, std::uint32_t constant) {
  constexpr std::uint64_t kCeiling = 365ULL * 24 * 3600 * 1000;
  std::uint64_t total = constant;
  if (multiplier != 0 && n != 0) {
    total = n > (kCeiling - constant) / multiplier ? kCeiling : total + std::uint64_t{multiplier} * n;
  }
  return std::chrono::milliseconds(static_cast<std::int64_t>(total < kCeiling ? total : kCeiling));
}

}  // namespace

ReadLimits ReadLimitsFor(const Timeouts& timeouts, std::size_t n) {
  const std::uint32_t interval = timeouts.read_interval_ms;
  const std::uint32_t multiplier = timeouts.read_total_multiplier_ms;
  const std::uint32_t constant = timeouts.read_total_constant_ms;
  ReadLimits limits;
  if (interval == kMaxTimeout && multiplier == 0 && constant == 0) {
    limits.total = std::chrono::milliseconds(0);
    return limits;
  }
  if (interval == kMaxTimeout && multiplier == kMaxTimeout && constant != 0 && constant != kMaxTimeout) {
    limits.total = std::chrono::milliseconds(constant);
    limits.end_on_first_bytes = true;
    return limits;
  }
  if (multiplier != 0 || constant != 0) {
    limits.total = TotalTime(multiplier, n, constant);
  }
  if (interval != 0) {
    limits.interval = std::chrono::milliseconds(interval);
  }
  return limits;
}

}  // namespace tolvarine::platform::posix
