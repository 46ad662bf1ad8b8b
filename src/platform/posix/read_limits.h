#pragma once

#include <chrono>
#include <cstddef>
#include <optional>

#include "platform/serial_port.h"

namespace tolvarine::platform::posix {

// When one read of n bytes ends, besides having all n bytes, a hang-up or CancelRead.
struct ReadLimits {
  std::optional<std::chrono::milliseconds> total;  // after this long in all; none: no limit
  std::optional<std::chrono::milliseconds>
      interval;                     // once a gap between two bytes is longer; none: gaps never end it
  bool end_on_first_bytes = false;  // as soon as any byte has arrived

  friend bool operator==(const ReadLimits&, const ReadLimits&) = default;
};

// The comm-port meaning of the time-outs for a read of n bytes:
// - total = read_total_multiplier_ms * n + read_total_constant_ms, unless both are 0 (then no total limit);
// - a read_interval_ms other than 0 ends the read once more than that passes between two received bytes;
// - all three 0: the read waits for all n bytes (or a hang-up, or CancelRead);
// - read_interval_ms at its maximum with both totals 0: the read returns at once with what has arrived;
// - read_interval_ms and read_total_multiplier_ms at their maximum with a constant between 0 and the
//   maximum: the read returns as soon as any byte is there, or after the constant with nothing.
ReadLimits ReadLimitsFor(const Timeouts& timeouts, std::size_t n);

}  // namespace tolvarine::platform::posix
