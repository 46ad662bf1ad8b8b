#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/serial_port.h"

namespace tolvarine::platform::windows {

// What "access denied" means when a comm port will not open. Windows opens a comm port once: a second
// opener is refused so, and that is a port another program holds. Under wine two programs may open the same
// port, and the refusal is the Linux device's, which this Linux user may not open.
enum class AccessDeniedMeans : std::uint8_t { HeldByAnotherProgram, NoPermission };

// What a failed CreateFileW on a comm port means, from its GetLastError code.
PortProblem DiagnoseOpenFailure(std::uint32_t error_code, std::string_view device_path,
                                AccessDeniedMeans meaning);

// The port's name as the user knows it: the device path without its \\.\ prefix.
std::string_view PortNameOfPath(std::string_view device_path);

}  // namespace tolvarine::platform::windows
