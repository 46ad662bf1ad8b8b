#include "sim/sim_registry.h"

#include <utility>

#include "platform/windows/device_path.h"

namespace tolvarine::sim {

SimPortRegistry::SimPortRegistry() : fallback_(platform::windows::ScanNames()) {}

void SimPortRegistry::AddPort(const std::string& port_name, const std::string& value_name) {
  AddValue({value_name, port_name});
}

void SimPortRegistry::AddValue(platform::RegistryValue value) {
  listing_.values.emplace_back(std::move(value));
}

void SimPortRegistry::AddUnreadableValue() {
  listing_.values.emplace_back(std::nullopt);
}

platform::RegistryListing SimPortRegistry::ListPorts() {
  ++list_count_;
  if (listing_.status != platform::RegistryListing::Status::Ok) {
    return {listing_.status, {}};
  }
  return listing_;
}

}  // namespace tolvarine::sim
