#pragma once

#include "platform/serial_port.h"

namespace tolvarine::platform::posix {

// Opens terminal devices as serial ports. A port name is an entry under /dev ("ttyUSB0" opens
// /dev/ttyUSB0) or an absolute path. Opening is exclusive twice over: an advisory lock on the device stops
// any other opener that locks too, root included, and the terminal's exclusive mode stops other users'
// programs that do not lock. Anything that is not a terminal is refused, and the port is put into raw
// mode at once.
class PosixSerialDriver final : public SerialDriver {
 public:
  [[nodiscard]] std::optional<std::string> DevicePath(std::string_view port_name) const override;
  OpenResult Open(const std::string& device_path) override;
};

}  // namespace tolvarine::platform::posix
