#pragma once

#include <string_view>

namespace tolvarine {

class DeviceSession;

// Searches the ports the platform lists, then every name of its fallback scan, for a port on which something
// answers the boot loader's link check. On success PortName names that port. Leaves no port open.
bool FindDevice(DeviceSession& session);

// Opens, prepares and probes one port; a silent port gets one restart of the box and a second probe. Writes
// its step lines only when `verbose`. Leaves no port open.
bool CheckPort(DeviceSession& session, std::string_view name, bool verbose);

}  // namespace tolvarine
