#include "platform/linux/udev_data.h"

#include <fstream>

namespace tolvarine::platform::linux_sysfs {

std::optional<UdevProperties> ReadUdevProperties(const std::filesystem::path& udev_data_dir,
                                                 const std::string& device_numbers) {
  if (device_numbers.empty()) {
    return std::nullopt;
  }
  std::ifstream in(udev_data_dir / ("c" + device_numbers));
  if (!in) {
    return std::nullopt;
  }
  UdevProperties properties;
  for (std::string line; std::getline(in, line);) {
    const std::size_t equals = line.find('=');
    if (line.starts_with("E:") && equals != std::string::npos) {
      properties[line.substr(2, equals - 2)] = line.substr(equals + 1);
    }
  }
  return properties;
}

}  // namespace tolvarine::platform::linux_sysfs
