#pragma once

#include <string>
#include <vector>

#include "platform/port_registry.h"

namespace tolvarine::cli {

// The port list when the user names the port (--port): that port is the only value, and the fallback scan
// has no candidates. The search then writes its usual lines but probes nothing else.
class SinglePortRegistry final : public platform::PortRegistry {
 public:
  explicit SinglePortRegistry(std::string port_name) : port_name_(std::move(port_name)) {}

  platform::RegistryListing ListPorts() override {
    return {.status = platform::RegistryListing::Status::Ok,
            .values = {platform::RegistryValue{.name = "--port", .data = port_name_}}};
  }
  std::vector<std::string> FallbackScanNames() override { return {}; }

 private:
  std::string port_name_;
};

}  // namespace tolvarine::cli
