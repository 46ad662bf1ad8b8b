#include "cli/doctor/port_checkup.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace tolvarine::cli {
namespace {

OpenOutcome TryOpen(platform::SerialDriver& driver, const std::optional<std::string>& device_path) {
  if (!device_path) {
    return {.opened = false, .error = platform::OpenError::NameTooLong, .hint = {}};
  }
  platform::OpenResult result = driver.Open(*device_path);
  const bool opened = result.port != nullptr;
  result.port.reset();  // released at once: another program may want it
  return {.opened = opened, .error = result.error, .hint = std::move(result.hint)};
}

PortCheckup CheckUpPort(const CheckupSources& sources, const std::string& name, bool named) {
  PortCheckup port{.name = name, .device_path = sources.driver.DevicePath(name)};
  port.details = sources.registry.Describe(name);
  if (named) {
    port.place = BoxPlace::Named;
  } else {
    port.place = port.details.usb_id.empty() ? BoxPlace::NotUsb : BoxPlace::UsbAdapter;
  }
  port.open = TryOpen(sources.driver, port.device_path);
  // What would take a port that is not there is no question yet.
  if (sources.survey != nullptr && port.open.error != platform::OpenError::NotFound) {
    port.surroundings = sources.survey->Surroundings(name, port.details);
  }
  return port;
}

}  // namespace

std::vector<std::string> PortCheckup::Advice() const {
  std::vector<std::string> advice;
  if (!open.opened && !open.hint.empty()) {
    advice.push_back(open.hint);
  }
  for (const platform::TakerVerdict& taker : surroundings.takers) {
    if (taker.would_take != false && !taker.advice.empty()) {
      advice.push_back(taker.advice);
    }
  }
  return advice;
}

MachineVerdict MachineCheckup::Verdict() const {
  if (std::ranges::any_of(ports,
                          [](const PortCheckup& port) { return port.BoxMayBeHere() && port.open.opened; })) {
    return MachineVerdict::PortUsable;
  }
  const bool present_but_refused = std::ranges::any_of(ports, [](const PortCheckup& port) {
    return port.BoxMayBeHere() && port.open.error != platform::OpenError::NotFound;
  });
  return present_but_refused ? MachineVerdict::NoPortOpens : MachineVerdict::NoPort;
}

MachineCheckup CheckUpMachine(const CheckupSources& sources, const std::optional<std::string>& named_port) {
  MachineCheckup machine;
  if (sources.survey != nullptr) {
    machine.system_version = sources.survey->SystemVersion();
    machine.port_takers = sources.survey->PortTakers();
  }
  if (named_port) {
    machine.ports.push_back(CheckUpPort(sources, *named_port, /*named=*/true));
    return machine;
  }
  const platform::PortListing listing = sources.registry.ListPorts();
  machine.listing_unreadable = listing.status == platform::PortListing::Status::QueryFailed;
  for (const std::optional<std::string>& name : listing.port_names) {
    if (name) {
      machine.ports.push_back(CheckUpPort(sources, *name, /*named=*/false));
    }
  }
  return machine;
}

}  // namespace tolvarine::cli
