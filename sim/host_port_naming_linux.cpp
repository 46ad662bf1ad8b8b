#include "platform/linux/port_names.h"
#include "sim/port_naming.h"

namespace tolvarine::sim {

PortNaming HostPortNaming() {
  return {.device_path = platform::linux_sysfs::DevicePath, .scan_names = platform::linux_sysfs::ScanNames};
}

}  // namespace tolvarine::sim
