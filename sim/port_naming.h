#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvarine::sim {

// How the simulated machine names its serial ports: the device path a port name opens (nullopt when the
// naming refuses the name), and the names the search scans when the port list does not lead to the box.
struct PortNaming {
  std::function<std::optional<std::string>(std::string_view)> device_path;
  std::function<std::vector<std::string>()> scan_names;
};

// The naming of the system the simulation runs on (the build picks the implementation).
PortNaming HostPortNaming();
// Comm-port naming (COM12 opens as \\.\COM12; COM1 to COM255 are scanned), for tests of what only
// Windows names show.
PortNaming WindowsPortNaming();

}  // namespace tolvarine::sim
