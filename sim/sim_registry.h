#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/port_registry.h"

namespace tolvarine::sim {

// The simulated machine's list of present serial ports: any values, unreadable ones included, or a key that
// is missing or cannot be queried; and the names the search falls back to (COM1 to COM255 by default).
class SimPortRegistry final : public platform::PortRegistry {
 public:
  SimPortRegistry();

  // A value whose data is the port name, as the serial driver enters it.
  void AddPort(const std::string& port_name, const std::string& value_name = "\\Device\\Serial0");
  void AddValue(platform::RegistryValue value);
  void AddUnreadableValue();
  void SetStatus(platform::RegistryListing::Status status) { listing_.status = status; }
  void SetFallbackScanNames(std::vector<std::string> names) { fallback_ = std::move(names); }

  platform::RegistryListing ListPorts() override;
  std::vector<std::string> FallbackScanNames() override { return fallback_; }

  [[nodiscard]] std::size_t ListCount() const { return list_count_; }

 private:
  platform::RegistryListing listing_;
  std::vector<std::string> fallback_;
  std::size_t list_count_ = 0;
};

}  // namespace tolvarine::sim
