#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvarine::platform::linux_sysfs {

// A port name is an entry under /dev ("ttyUSB0" gives /dev/ttyUSB0, "pts/3" gives /dev/pts/3) or an
// absolute path of any length, used as it is (the stable /dev/serial/by-id/... names udev makes are long).
// An empty name gives nullopt.
std::optional<std::string> DevicePath(std::string_view port_name);

// The names the search scans when the list of present ports does not lead to the box: for n from 1 to
// 255, ttyUSB(n-1) and then ttyACM(n-1), the two kinds of device a USB serial converter shows up as.
std::vector<std::string> ScanNames();

}  // namespace tolvarine::platform::linux_sysfs
