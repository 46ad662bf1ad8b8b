#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/port_registry.h"

namespace tolvarine::platform {

// The port list when the port is known (named by the user, or the simulated box's): that port is the only
// entry, and the fallback scan has no candidates. The search then writes its usual lines but probes nothing
// else.
class SinglePortRegistry final : public PortRegistry {
 public:
  explicit SinglePortRegistry(std::string port_name) : port_name_(std::move(port_name)) {}

  PortListing ListPorts() override { return {.status = PortListing::Status::Ok, .port_names = {port_name_}}; }
  std::vector<std::string> FallbackScanNames() override { return {}; }

 private:
  std::string port_name_;
};

}  // namespace tolvarine::platform
