#include "sim/virtual_serial_driver.h"

#include <cstdlib>
#include <mutex>
#include <utility>

#include "sim/port_naming.h"
#include "sim/virtual_serial_port.h"

namespace tolvarine::sim {
namespace {

platform::PortProblem ProblemOf(platform::OpenError error, const std::string& device_path) {
  using platform::PortProblemKind;
  PortProblemKind kind = PortProblemKind::DriverError;
  switch (error) {
    case platform::OpenError::None:
      return {};
    case platform::OpenError::NotFound:
    case platform::OpenError::NameTooLong:
      kind = PortProblemKind::Absent;
      break;
    case platform::OpenError::Busy:
      kind = PortProblemKind::Busy;
      break;
    case platform::OpenError::AccessDenied:
      kind = PortProblemKind::NoPermission;
      break;
    case platform::OpenError::NotASerialPort:
      kind = PortProblemKind::NotASerialPort;
      break;
    case platform::OpenError::Failed:
      break;
  }
  return {.kind = kind, .port = device_path};
}

// Counts itself among the port's claims while it lives.
class VirtualClaim final : public platform::PortClaim {
 public:
  explicit VirtualClaim(std::shared_ptr<PortEndpoint> port) : port_(std::move(port)) { ++port_->claims; }
  ~VirtualClaim() override {
    const std::lock_guard lock(port_->mutex);
    --port_->claims;
  }
  VirtualClaim(const VirtualClaim&) = delete;
  VirtualClaim& operator=(const VirtualClaim&) = delete;

 private:
  std::shared_ptr<PortEndpoint> port_;
};

}  // namespace

// An empty std::function tests false, so a null rule selects the host's naming.
VirtualSerialDriver::VirtualSerialDriver(VirtualClock& clock, PathRule path_rule)
    : clock_(clock), path_rule_(path_rule ? std::move(path_rule) : HostPortNaming().device_path) {}

PortEndpoint& VirtualSerialDriver::Add(const std::string& port_name) {
  // operator[] creates an empty slot for a new name, so a filled one means the name was already
  // used.
  auto& slot = ports_[port_name];
  if (slot) {
    std::abort();  // a test set the same port up twice
  }
  slot = std::make_shared<PortEndpoint>();
  slot->name = port_name;
  // A name the rule refuses gets an empty path, which Open skips, so that port can never be
  // opened.
  slot->device_path = path_rule_(port_name).value_or("");
  return *slot;
}

PortEndpoint& VirtualSerialDriver::Find(const std::string& port_name) const {
  const auto it = ports_.find(port_name);
  if (it == ports_.end()) {
    std::abort();  // a test asked about a port it never set up
  }
  return *it->second;
}

Box& VirtualSerialDriver::AttachBox(const std::string& port_name, BoxConfig config) {
  PortEndpoint& port = Add(port_name);
  port.box = std::make_unique<Box>(std::move(config));
  // The clock may have moved before the box is attached, so the box is brought up to the present
  // instant.
  port.box->AdvanceTo(clock_.Now());
  return *port.box;
}

void VirtualSerialDriver::AddSilentPort(const std::string& port_name) {
  Add(port_name);
}

void VirtualSerialDriver::AddBusyPort(const std::string& port_name) {
  Add(port_name).faults.open_error = platform::OpenError::Busy;
}

PortFaults& VirtualSerialDriver::Faults(const std::string& port_name) {
  return Find(port_name).faults;
}

void VirtualSerialDriver::Unplug(const std::string& port_name) {
  PortEndpoint& port = Find(port_name);
  const std::lock_guard lock(port.mutex);
  // A repeated call changes nothing, so `generation` goes up once for each actual removal.
  if (!port.present) {
    return;
  }
  port.present = false;
  port.open = false;
  ++port.generation;
  port.received.clear();
  if (port.box) {
    port.box->PowerOff(clock_.Now());
  }
}

void VirtualSerialDriver::Replug(const std::string& port_name) {
  PortEndpoint& port = Find(port_name);
  const std::lock_guard lock(port.mutex);
  if (port.present) {
    return;
  }
  // The port comes back closed, as Unplug left it, and has to be opened again.
  port.present = true;
  if (port.box) {
    port.box->PowerOn(clock_.Now());
  }
}

Box& VirtualSerialDriver::BoxOn(const std::string& port_name) {
  PortEndpoint& port = Find(port_name);
  if (!port.box) {
    std::abort();  // no box on that port
  }
  return *port.box;
}

bool VirtualSerialDriver::IsOpen(const std::string& port_name) const {
  return Find(port_name).open;
}

const std::vector<WriteRecord>& VirtualSerialDriver::WriteLog(const std::string& port_name) const {
  return Find(port_name).write_log;
}

const PortEndpoint& VirtualSerialDriver::Port(const std::string& port_name) const {
  return Find(port_name);
}

bool VirtualSerialDriver::AllClosed() const {
  for (const auto& [name, port] : ports_) {
    const std::lock_guard lock(port->mutex);
    if (port->open) {
      return false;
    }
  }
  return true;
}

std::optional<std::string> VirtualSerialDriver::DevicePath(std::string_view port_name) const {
  return path_rule_(port_name);
}

platform::OpenResult VirtualSerialDriver::Open(const std::string& device_path) {
  open_attempts_.push_back(device_path);
  for (const auto& [name, endpoint] : ports_) {
    if (endpoint->device_path.empty() || endpoint->device_path != device_path) {
      continue;
    }
    PortEndpoint& port = *endpoint;
    const std::lock_guard lock(port.mutex);
    if (!port.present) {
      break;
    }
    if (port.faults.open_error) {
      platform::PortProblem problem = ProblemOf(*port.faults.open_error, device_path);
      problem.kind = port.faults.open_problem.value_or(problem.kind);
      return {nullptr, *port.faults.open_error, problem};
    }
    if (port.open) {
      return {nullptr, platform::OpenError::Busy, ProblemOf(platform::OpenError::Busy, device_path)};
    }
    // A fresh opening starts with empty buffers: what the box sent meanwhile is gone.
    port.TakeArrivedBytes(clock_.Now());
    port.received.clear();
    port.open = true;
    ++port.open_count;
    return {std::make_unique<VirtualSerialPort>(endpoint, clock_), platform::OpenError::None, {}};
  }
  return {nullptr, platform::OpenError::NotFound, ProblemOf(platform::OpenError::NotFound, device_path)};
}

std::shared_ptr<PortEndpoint> VirtualSerialDriver::AtPath(const std::string& device_path) const {
  for (const auto& [name, endpoint] : ports_) {
    if (!endpoint->device_path.empty() && endpoint->device_path == device_path) {
      return endpoint;
    }
  }
  return nullptr;
}

platform::ClaimResult VirtualSerialDriver::Claim(const std::string& device_path) {
  const std::shared_ptr<PortEndpoint> port = AtPath(device_path);
  if (!port) {
    return {.claim = std::make_unique<platform::PortClaim>(), .problem = {}};
  }
  const std::lock_guard lock(port->mutex);
  if (port->faults.claimed_by) {
    return {.claim = nullptr,
            .problem = {.kind = platform::PortProblemKind::Busy,
                        .port = device_path,
                        .holders = {*port->faults.claimed_by}}};
  }
  return {.claim = std::make_unique<VirtualClaim>(port), .problem = {}};
}

platform::PortProblem VirtualSerialDriver::UnclaimedHolders(const std::string& device_path) {
  const std::shared_ptr<PortEndpoint> port = AtPath(device_path);
  if (!port) {
    return {};
  }
  const std::lock_guard lock(port->mutex);
  if (!port->faults.open_without_claim) {
    return {};
  }
  return {.kind = platform::PortProblemKind::Busy,
          .port = device_path,
          .holders = {*port->faults.open_without_claim}};
}

}  // namespace tolvarine::sim
