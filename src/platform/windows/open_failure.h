#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/serial_port.h"

namespace tolvarine::platform::windows {

struct OpenFailure {
  OpenError error = OpenError::Failed;
  std::string hint;
};

// What a failed CreateFileW on a comm port means, from its GetLastError code, and what the user can do.
// A comm port is opened without sharing, so a port that another program holds reports "access denied".
OpenFailure DescribeOpenFailure(std::uint32_t error_code, std::string_view device_path);

// The port's name as the user knows it: the device path without its \\.\ prefix.
std::string_view PortNameOfPath(std::string_view device_path);

}  // namespace tolvarine::platform::windows
