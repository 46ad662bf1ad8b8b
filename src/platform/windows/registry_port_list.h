#pragma once

#include "platform/port_registry.h"

namespace tolvarine::platform::windows {

// The serial ports that Windows lists under HKEY_LOCAL_MACHINE\HARDWARE\DEVICEMAP\SERIALCOMM, in the key's
// value order, and COM1 to COM255 for the scan. A value that cannot be read with the list's buffers (a name
// or data too long for them) is skipped by the search. A port's details are the value's name (the driver's
// device, \Device\Serial0) and what the device behind it tells (AddDeviceDetails): its USB serial number
// is what tells one box from another.
class RegistryPortList final : public PortRegistry {
 public:
  PortListing ListPorts() override;
  std::vector<std::string> FallbackScanNames() override;
  PortDetails Describe(const std::string& port_name) override;
};

}  // namespace tolvarine::platform::windows
