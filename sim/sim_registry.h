#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/port_registry.h"

namespace tolvarine::sim {

// The simulated machine's list of present serial ports: entries stored as raw data the way a system registry
// keeps them (empty, long, or with bytes after a terminating NUL), unreadable entries, or a list that is
// missing or cannot be queried; and the names the search falls back to (the host's scan names by default).
class SimPortRegistry final : public platform::PortRegistry {
 public:
  SimPortRegistry();
  explicit SimPortRegistry(std::vector<std::string> fallback_scan_names)
      : fallback_(std::move(fallback_scan_names)) {}

  // An entry whose data is the port name, as the serial driver enters it.
  void AddPort(const std::string& port_name) { AddValue(port_name); }
  // An entry with this raw data; the listing hands out what precedes the first NUL.
  void AddValue(std::string data);
  void AddUnreadableValue();
  void SetStatus(platform::PortListing::Status status) { status_ = status; }
  void SetFallbackScanNames(std::vector<std::string> names) { fallback_ = std::move(names); }
  // What the system tells of a port (its USB serial number, its stable links); nothing unless set.
  void SetDetails(const std::string& port_name, platform::PortDetails details) {
    details_[port_name] = std::move(details);
  }

  platform::PortListing ListPorts() override;
  std::vector<std::string> FallbackScanNames() override { return fallback_; }
  platform::PortDetails Describe(const std::string& port_name) override {
    const auto found = details_.find(port_name);
    return found != details_.end() ? found->second : platform::PortDetails{};
  }

  [[nodiscard]] std::size_t ListCount() const { return list_count_; }

 private:
  platform::PortListing::Status status_ = platform::PortListing::Status::Ok;
  std::vector<std::optional<std::string>> values_;
  std::vector<std::string> fallback_;
  std::map<std::string, platform::PortDetails> details_;
  std::size_t list_count_ = 0;
};

}  // namespace tolvarine::sim
