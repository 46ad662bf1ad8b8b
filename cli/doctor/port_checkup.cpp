#include "cli/doctor/port_checkup.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/port_problem_text.h"

namespace tolvarine::cli {
namespace {

OpenOutcome TryOpen(platform::SerialDriver& driver, const std::string& name,
                    const std::optional<std::string>& device_path) {
  if (!device_path) {
    return {.attempt = OpenTry::Refused,
            .problem = {.kind = platform::PortProblemKind::Absent, .port = name}};
  }
  // As a command takes the port: a claim another program holds keeps it off, even while the port is closed.
  platform::ClaimResult claim = driver.Claim(*device_path);
  if (!claim.claim) {
    return {.attempt = OpenTry::Refused, .problem = std::move(claim.problem)};
  }
  platform::PortProblem holders = driver.UnclaimedHolders(*device_path);
  if (holders.Present()) {
    return {.attempt = OpenTry::NotTried, .problem = std::move(holders)};
  }
  platform::OpenResult result = driver.Open(*device_path);
  if (!result.port) {
    return {.attempt = OpenTry::Refused, .problem = std::move(result.problem)};
  }
  return {.attempt = OpenTry::Opened,
          .problem = {}};  // closed and given up here: another program may want it
}

PortCheckup CheckUpPort(const CheckupSources& sources, const std::string& name, bool named) {
  PortCheckup port{.name = name, .device_path = sources.driver.DevicePath(name)};
  port.details = sources.registry.Describe(name);
  if (named) {
    port.place = BoxPlace::Named;
  } else {
    port.place = port.details.usb_id.empty() ? BoxPlace::NotUsb : BoxPlace::UsbAdapter;
  }
  port.open = TryOpen(sources.driver, name, port.device_path);
  // What would take a port that is not there is no question yet.
  if (sources.survey != nullptr && port.open.problem.kind != platform::PortProblemKind::Absent) {
    port.surroundings = sources.survey->Surroundings(name, port.details);
  }
  return port;
}

}  // namespace

std::vector<std::vector<std::string>> PortCheckup::Advice() const {
  std::vector<std::vector<std::string>> advice;
  // The problem's first sentence says what is wrong, the others what to do (a service among the holders
  // included).
  std::vector<std::string> explained = platform::ExplainPortProblem(open.problem);
  if (explained.size() > 1) {
    advice.emplace_back(explained.begin() + 1, explained.end());
  }
  for (const platform::TakerVerdict& taker : surroundings.takers) {
    const bool explained_already =
        std::ranges::any_of(open.problem.holders, [&](const platform::PortHolder& holder) {
          return holder.kind == platform::PortHolder::Kind::Service && holder.name == taker.name;
        });
    if (taker.would_take != false && !taker.advice.empty() && !explained_already) {
      advice.push_back({taker.advice});
    }
  }
  return advice;
}

MachineVerdict MachineCheckup::Verdict() const {
  if (std::ranges::any_of(
          ports, [](const PortCheckup& port) { return port.BoxMayBeHere() && port.open.Usable(); })) {
    return MachineVerdict::PortUsable;
  }
  const bool present = std::ranges::any_of(ports, [](const PortCheckup& port) {
    return port.BoxMayBeHere() && port.open.problem.kind != platform::PortProblemKind::Absent;
  });
  return present ? MachineVerdict::NoPortUsable : MachineVerdict::NoPort;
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
