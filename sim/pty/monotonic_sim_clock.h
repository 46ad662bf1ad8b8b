#pragma once

#include <time.h>

#include "sim/sim_time.h"

namespace tolvarine::sim {

// The box's instants on the real monotonic clock: SimTime 0 is the moment the clock was made, so a box made
// at the same moment starts at its own zero.
class MonotonicSimClock {
 public:
  MonotonicSimClock();

  [[nodiscard]] SimTime Now() const;
  // How long from now until `instant`, as a time-out for ppoll; zero when it has passed.
  [[nodiscard]] timespec TimeoutUntil(SimTime instant) const;

 private:
  timespec start_{};
};

}  // namespace tolvarine::sim
