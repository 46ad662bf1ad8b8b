#include "platform/windows/device_path.h"

namespace tolvarine::platform::windows {

std::optional<std::string> DevicePath(std::string_view port_name) {
  constexpr std::string_view kPrefix = R"(\\.\)";
  constexpr std::string_view kLiteralPrefix = R"(\\?\)";
  const bool full_path = port_name.starts_with(kPrefix) || port_name.starts_with(kLiteralPrefix);
  std::string path = port_name.size() > 3 && !full_path ? std::string(kPrefix) + std::string(port_name)
                                                        : std::string(port_name);
  if (path.empty() || path.size() > kMaxDevicePathLength) {
    return std::nullopt;
  }
  return path;
}

std::vector<std::string> ScanNames() {
  std::vector<std::string> names;
  names.reserve(255);
  for (int n = 1; n <= 255; ++n) {
    names.push_back("COM" + std::to_string(n));
  }
  return names;
}

}  // namespace tolvarine::platform::windows
