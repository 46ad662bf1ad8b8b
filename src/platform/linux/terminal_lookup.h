#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tolvarine::platform::linux_sysfs {

// The device node a port name stands for: an entry under `dev_root` or an absolute path, as it is.
std::filesystem::path DeviceNodeOf(const std::filesystem::path& dev_root, const std::string& port_name);

// The terminal under <sysfs root>/class/tty that a port name leads to: the node's own name where sysfs has
// it ("ttyUSB0"), else the terminal whose node in `dev_root` is the same device file (a name such as a
// /dev/serial/by-id link leads to ttyUSB0). nullopt when none is (a pseudo-terminal has no sysfs entry).
std::optional<std::string> TerminalNameOf(const std::filesystem::path& sysfs_root,
                                          const std::filesystem::path& dev_root,
                                          const std::string& port_name);

}  // namespace tolvarine::platform::linux_sysfs
