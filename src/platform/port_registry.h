#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tolvarine::platform {

// One value of the list of present serial ports: its name names the driver's device (not used by the search),
// its data is the port name. The data is raw bytes as stored: it may be empty, long, or lack a terminator.
struct RegistryValue {
  std::string name;
  std::string data;
};

struct RegistryListing {
  enum class Status { Ok, KeyMissing, QueryFailed };
  Status status = Status::Ok;
  // In index order; nullopt where a value could not be read.
  std::vector<std::optional<RegistryValue>> values;
};

// The platform's list of present serial ports and the names the search falls back to scanning.
class PortRegistry {
 public:
  virtual ~PortRegistry() = default;

  virtual RegistryListing ListPorts() = 0;
  // Candidate port names for the exhaustive scan, in the order they are tried.
  virtual std::vector<std::string> FallbackScanNames() = 0;
};

}  // namespace tolvarine::platform
