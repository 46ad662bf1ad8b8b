#pragma once

#include <chrono>
#include <cstddef>

#include "platform/serial_port.h"

namespace tolvarine::platform {

// How one write of n bytes ends on a port with these time-outs, awaited at most `wait`, the same on every
// system. The port's write time-outs (write_total_multiplier_ms * n + write_total_constant_ms; none when both
// are 0) end a write the line holds up as a short one: it completed with the bytes that went, and the
// exchange goes on. Only when the wait comes first, or the port has no write time-out, does the wait end it:
// the write is abandoned (its unsent rest discarded) and has failed.
struct WriteLimits {
  std::chrono::milliseconds limit{0};  // when the write ends at the latest
  bool wait_governs = false;           // ended by the caller's wait rather than the port's time-outs

  friend bool operator==(const WriteLimits&, const WriteLimits&) = default;
};

WriteLimits WriteLimitsFor(const Timeouts& timeouts, std::size_t n, std::chrono::milliseconds wait);

// What a write of `length` bytes that stopped at `sent` without an error of its own came to under the limits:
// all of it, a short write (the port's time-outs ended it), or an abandoned one (the wait ended it).
IoResult WriteOutcome(const WriteLimits& limits, std::size_t length, std::size_t sent);

}  // namespace tolvarine::platform
