#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/serial_port.h"
#include "sim/box.h"
#include "sim/box_config.h"
#include "sim/port_endpoint.h"
#include "sim/port_faults.h"
#include "sim/virtual_clock.h"

namespace tolvarine::sim {

// The simulated machine's serial ports: each port name leads to a box, to a device that never answers, or to
// nothing (NotFound). Ports open exclusively, so a second opening finds the port Busy. Port names turn into
// device paths by an exchangeable rule, the host system's naming by default.
class VirtualSerialDriver final : public platform::SerialDriver {
 public:
  using PathRule = std::function<std::optional<std::string>(std::string_view)>;

  explicit VirtualSerialDriver(VirtualClock& clock, PathRule path_rule = nullptr);

  // Set-up. A port name can be given once.
  Box& AttachBox(const std::string& port_name, BoxConfig config = {});
  void AddSilentPort(const std::string& port_name);
  // A port that exists but that another program holds.
  void AddBusyPort(const std::string& port_name);

  // Faults of one port, for the operations still to come.
  PortFaults& Faults(const std::string& port_name);

  // The box's port vanishes: an open port fails every operation with Disconnected, opening finds nothing.
  void Unplug(const std::string& port_name);
  // The port comes back and the box powers up from its flash.
  void Replug(const std::string& port_name);

  // Inspection; call while no other thread uses the port.
  Box& BoxOn(const std::string& port_name);
  [[nodiscard]] bool IsOpen(const std::string& port_name) const;
  [[nodiscard]] const std::vector<WriteRecord>& WriteLog(const std::string& port_name) const;
  [[nodiscard]] const PortEndpoint& Port(const std::string& port_name) const;
  // Every device path that Open was asked for, in order, whatever came of it.
  [[nodiscard]] const std::vector<std::string>& OpenAttempts() const { return open_attempts_; }
  // True when no port is open anywhere.
  [[nodiscard]] bool AllClosed() const;

  [[nodiscard]] std::optional<std::string> DevicePath(std::string_view port_name) const override;
  platform::OpenResult Open(const std::string& device_path) override;
  platform::ClaimResult Claim(const std::string& device_path) override;
  platform::PortProblem UnclaimedHolders(const std::string& device_path) override;

 private:
  PortEndpoint& Add(const std::string& port_name);
  [[nodiscard]] PortEndpoint& Find(const std::string& port_name) const;
  [[nodiscard]] std::shared_ptr<PortEndpoint> AtPath(const std::string& device_path) const;

  VirtualClock& clock_;
  PathRule path_rule_;
  std::map<std::string, std::shared_ptr<PortEndpoint>> ports_;
  std::vector<std::string> open_attempts_;
};

}  // namespace tolvarine::sim
