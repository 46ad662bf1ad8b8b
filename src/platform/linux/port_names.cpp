/*
 * Turns port names into device paths and builds the list of names for the exhaustive scan.
 */
#include "platform/linux/port_names.h"

namespace tolvarine::platform::linux_sysfs {

std::optional<std::string> DevicePath(std::string_view port_name) {
  if (port_name.empty()) {
    return std::nullopt;
  }
  return port_name.front() == '/' ? std::string(port_name) : "/dev/" + std::string(port_name);
}

std::vector<std::string> ScanNames() {
  std::vector<std::string> names;
  names.reserve(std::size_t{2} * 255);
  // Gives 510 names: ttyUSB0, ttyACM0, ttyUSB1 and so on up to ttyACM254.
  for (int n = 1; n <= 255; ++n) {
    names.push_back("ttyUSB" + std::to_string(n - 1));
    names.push_back("ttyACM" + std::to_string(n - 1));
  }
  return names;
}

}  // namespace tolvarine::platform::linux_sysfs
