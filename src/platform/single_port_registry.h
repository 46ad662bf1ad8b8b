#pragma once

#include <string>
#include <vector>

#include "platform/port_registry.h"

namespace tolvarine::platform {

// The port list when the port is known (named by the user, or the simulated box's): that port is the only
// value, and the fallback scan has no candidates. The search then writes its usual lines but probes nothing
// else.
class SinglePortRegistry final : public PortRegistry {
 public:
  explicit SinglePortRegistry(std::string port_name, std::string value_name = "--port")
      : port_name_(std::move(port_name)), value_name_(std::move(value_name)) {}

  RegistryListing ListPorts() override {
    return {.status = RegistryListing::Status::Ok,
            .values = {RegistryValue{.name = value_name_, .data = port_name_}}};
  }
  std::vector<std::string> FallbackScanNames() override { return {}; }

 private:
  std::string port_name_;
  std::string value_name_;
};

}  // namespace tolvarine::platform
