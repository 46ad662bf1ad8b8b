#pragma once

#include <string>

#include "platform/serial_port.h"
#include "platform/windows/open_failure.h"

namespace tolvarine::platform::windows {

// Opens comm ports by their device path (COM1, \\.\COM12) with CreateFileW, exclusively. The handle is not
// overlapped: wine's serial emulation keeps the comm time-outs faithfully only for such handles, and the
// time-outs bound every read and write (Win32SerialPort). A refused opening is told apart as well as the
// system lets it (platform/windows/open_failure.h).
class Win32SerialDriver final : public SerialDriver {
 public:
  Win32SerialDriver();

  [[nodiscard]] std::optional<std::string> DevicePath(std::string_view port_name) const override;
  OpenResult Open(const std::string& device_path) override;

 private:
  [[nodiscard]] AccessDeniedMeans WhatAccessDeniedMeans(const std::wstring& path) const;

  bool under_wine_ = false;
};

}  // namespace tolvarine::platform::windows
