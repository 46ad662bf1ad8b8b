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

// The platform's list of present serial ports and the names the search falls back to scanning.
class PortRegistry {
 public:
  virtual ~PortRegistry() = default;

  virtual PortListing ListPorts() = 0;
  // Candidate port names for the exhaustive scan, in the order they are tried.
  virtual std::vector<std::string> FallbackScanNames() = 0;
};

}  // namespace tolvarine::platform
