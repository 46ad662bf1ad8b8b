#pragma once

#include "platform/serial_port.h"

namespace tolvarine::platform::windows {

// Opens comm ports by their device path (COM1, \\.\COM12) with CreateFileW, exclusively. The handle is not
// overlapped: wine's serial emulation keeps the comm time-outs faithfully only for such handles, and the
// time-outs bound every read and write (Win32SerialPort).
class Win32SerialDriver final : public SerialDriver {
 public:
  [[nodiscard]] std::optional<std::string> DevicePath(std::string_view port_name) const override;
  OpenResult Open(const std::string& device_path) override;
};

}  // namespace tolvarine::platform::windows
