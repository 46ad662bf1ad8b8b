#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tolvarine::platform {

// The present serial ports as the platform lists them. Each name is ready to use: the registry implementation
// has already cut it from whatever raw form the system stores it in.
struct PortListing {
  enum class Status { Ok, KeyMissing, QueryFailed };
  Status status = Status::Ok;
  // In the platform's order; nullopt where an entry could not be read (the search skips it).
  std::vector<std::optional<std::string>> port_names;
};

// What the system knows of a listed port besides its name, for people choosing among several. Each fact is
// empty when the system does not tell it.
struct PortDetails {
  std::string device;         // the kernel's or driver's own name of the device (on Windows \Device\VCP0)
  std::string driver;         // the driver bound to it (ftdi_sio, cdc_acm)
  std::string usb_id;         // USB vendor:product in hexadecimal ("0403:6001")
  std::string serial_number;  // the USB device's serial number
  std::string manufacturer;
  std::string product;
  // Stable paths that lead to the port (udev's /dev/serial/by-id links), any of which --port takes.
  std::vector<std::string> stable_paths;
};

// The platform's list of present serial ports and the names the search falls back to scanning.
class PortRegistry {
 public:
  virtual ~PortRegistry() = default;

  virtual PortListing ListPorts() = 0;
  // Candidate port names for the exhaustive scan, in the order they are tried.
  virtual std::vector<std::string> FallbackScanNames() = 0;
  // What the system tells of a port ListPorts named; nothing by default.
  virtual PortDetails Describe(const std::string& /*port_name*/) { return {}; }
};

}  // namespace tolvarine::platform
