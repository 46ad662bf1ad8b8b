#include "platform/windows/device_path.h"
#include "sim/port_naming.h"

namespace tolvarine::sim {

PortNaming WindowsPortNaming() {
  return {.device_path = platform::windows::DevicePath, .scan_names = platform::windows::ScanNames};
}

}  // namespace tolvarine::sim
