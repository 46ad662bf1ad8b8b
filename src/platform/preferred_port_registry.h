#pragma once

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/port_registry.h"

namespace tolvarine::platform {

// The system's port list with the port the user named put first, so that the search tries it before the
// listed ones: a box behind a port the system does not list (an adapter under another name, a Bluetooth
// serial port, a pseudo-terminal) is still found, and one the system lists is found without probing the
// others. Without a named port it is the system's list as it is.
class PreferredPortRegistry final : public PortRegistry {
 public:
  PreferredPortRegistry(PortRegistry& system, std::optional<std::string> preferred)
      : system_(system), preferred_(std::move(preferred)) {}

  PortListing ListPorts() override {
    PortListing listing = system_.ListPorts();
    if (!preferred_) {
      return listing;
    }
    // A system list that cannot be read still leaves the named port to try.
    std::vector<std::optional<std::string>> names{*preferred_};
    if (listing.status == PortListing::Status::Ok) {
      std::ranges::copy_if(listing.port_names, std::back_inserter(names),
                           [this](const std::optional<std::string>& name) { return name != preferred_; });
    }
    return {.status = PortListing::Status::Ok, .port_names = std::move(names)};
  }
  std::vector<std::string> FallbackScanNames() override { return system_.FallbackScanNames(); }
  PortDetails Describe(const std::string& port_name) override { return system_.Describe(port_name); }

 private:
  PortRegistry& system_;
  std::optional<std::string> preferred_;
};

}  // namespace tolvarine::platform
