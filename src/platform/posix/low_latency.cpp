#include "platform/posix/low_latency.h"

#include <linux/serial.h>
#include <sys/ioctl.h>

namespace tolvarine::platform::posix {

std::optional<SerialFlags> RequestLowLatency(int fd) {
  serial_struct serial{};
  if (::ioctl(fd, TIOCGSERIAL, &serial) != 0 || (serial.flags & ASYNC_LOW_LATENCY) != 0) {
    return std::nullopt;
  }
  const SerialFlags previous{.flags = serial.flags};
  serial.flags |= ASYNC_LOW_LATENCY;
  if (::ioctl(fd, TIOCSSERIAL, &serial) != 0) {
    return std::nullopt;
  }
  return previous;
}

void RestoreSerialFlags(int fd, SerialFlags previous) {
  serial_struct serial{};
  if (::ioctl(fd, TIOCGSERIAL, &serial) != 0) {
    return;
  }
  serial.flags = previous.flags;
  ::ioctl(fd, TIOCSSERIAL, &serial);
}

}  // namespace tolvarine::platform::posix
