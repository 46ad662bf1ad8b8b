#pragma once

#include <optional>

namespace tolvarine::platform::posix {

// The serial driver's flags as they were before RequestLowLatency changed them.
struct SerialFlags {
  int flags = 0;
};

// Asks the driver to pass received bytes on at once instead of holding them for a latency timer, as many USB
// adapters do (16 ms by default): every stop-and-wait exchange of an update would pay it. Best effort: a
// driver that does not know the request (a pseudo-terminal) or refuses it is left as it is. Answers the flags
// to put back, nullopt when nothing was changed.
std::optional<SerialFlags> RequestLowLatency(int fd);
void RestoreSerialFlags(int fd, SerialFlags previous);

}  // namespace tolvarine::platform::posix
