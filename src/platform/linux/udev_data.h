#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace tolvarine::platform::linux_sysfs {

using UdevProperties = std::map<std::string, std::string>;

// The properties udev keeps for a character device, from its database file <udev data>/c<major>:<minor>
// (the "E:NAME=VALUE" lines); `device_numbers` is the terminal's "dev" attribute ("188:0"). nullopt when udev
// keeps no file for it, or there is no udev (a container).
std::optional<UdevProperties> ReadUdevProperties(const std::filesystem::path& udev_data_dir,
                                                 const std::string& device_numbers);

}  // namespace tolvarine::platform::linux_sysfs
