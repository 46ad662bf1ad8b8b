#pragma once

#include <filesystem>
#include <string>

#include "platform/port_registry.h"

namespace tolvarine::platform::linux_sysfs {

// What sysfs and udev's links tell of one terminal: the driver bound to its device, the USB device above it
// (vendor:product, serial number, manufacturer, product) and the /dev/serial/by-id links that resolve to the
// same device node. Missing files leave their facts empty; nothing here opens the port.
PortDetails DescribeTerminal(const std::filesystem::path& sysfs_root, const std::filesystem::path& dev_root,
                             const std::string& terminal_name, const std::filesystem::path& device_node);

}  // namespace tolvarine::platform::linux_sysfs
