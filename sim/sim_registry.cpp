/*
 * Builds a port listing from raw entries stored beforehand, keeping their order and passing
 * unreadable ones on as nullopt.
 */
#include "sim/sim_registry.h"

#include <utility>

#include "sim/port_naming.h"

namespace tolvarine::sim {

SimPortRegistry::SimPortRegistry() : fallback_(HostPortNaming().scan_names()) {}

void SimPortRegistry::AddValue(std::string data) {
  values_.emplace_back(std::move(data));
}

void SimPortRegistry::AddUnreadableValue() {
  values_.emplace_back(std::nullopt);
}

platform::PortListing SimPortRegistry::ListPorts() {
  // Queries that fail are counted too.
  ++list_count_;
  platform::PortListing listing{.status = status_};
  if (status_ != platform::PortListing::Status::Ok) {
    return listing;
  }
  for (const std::optional<std::string>& data : values_) {
    if (data) {
      // Without a NUL, find gives npos and the whole text is kept; an empty entry gives an empty
      // name.
      listing.port_names.emplace_back(data->substr(0, data->find('\0')));
    } else {
      listing.port_names.emplace_back(std::nullopt);
    }
  }
  return listing;
}

}  // namespace tolvarine::sim
