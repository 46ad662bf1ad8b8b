#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvarine::platform::windows {

// The longest device path a comm port can be opened by.
inline constexpr std::size_t kMaxDevicePathLength = 19;

// Comm-port naming on Windows: names longer than three characters need the \\.\ prefix (COM10 and up); a
// name that already is a device path (\\.\COM12, as a user may type it) is taken as it is. The path holds at
// most 19 characters, so names longer than 15 are refused.
std::optional<std::string> DevicePath(std::string_view port_name);

// COM1 to COM255, the names the search scans when the registry does not lead to the box.
std::vector<std::string> ScanNames();

}  // namespace tolvarine::platform::windows
