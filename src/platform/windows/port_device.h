#pragma once

#include <string>

#include "platform/port_registry.h"

namespace tolvarine::platform::windows {

// Adds what SetupAPI and the configuration manager tell of the device behind a COM port to its details: the
// port's device node is the one in the Ports class whose PortName is the port's, and the first USB device at
// or above it gives vendor:product and the serial number (ParseUsbInstanceId), the port's node the
// manufacturer and description. Leaves the details as they are where the system tells nothing (wine lists
// no device nodes for its ports).
void AddDeviceDetails(const std::string& port_name, PortDetails& details);

}  // namespace tolvarine::platform::windows
