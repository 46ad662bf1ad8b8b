#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/port_registry.h"
#include "platform/serial_port.h"
#include "platform/system_survey.h"

namespace tolvarine::cli {

// Why the box may be on a port, or why not: the box is a USB device.
enum class BoxPlace : std::uint8_t {
  Named,       // the user named the port
  UsbAdapter,  // the system tells a USB device behind it
  NotUsb,      // the system tells of no USB device behind it
};

// Whether the port opened for this user.
enum class OpenTry : std::uint8_t {
  Opened,    // it opened (and was closed and given up again at once, without a byte sent)
  Refused,   // the claim or the open failed
  NotTried,  // another program has it open: opening it would change that program's line settings
};

// What came of trying the port as a command takes it, and of asking who else has it open.
struct OpenOutcome {
  OpenTry attempt = OpenTry::Refused;
  platform::PortProblem problem;  // what is in the way; none when the port is usable

  [[nodiscard]] bool Usable() const { return attempt == OpenTry::Opened && !problem.Present(); }
};

struct PortCheckup {
  std::string name;                        // as the registry lists it or the user named it
  std::optional<std::string> device_path;  // nullopt when the system's naming refuses the name
  platform::PortDetails details;
  BoxPlace place = BoxPlace::NotUsb;
  OpenOutcome open;
  platform::PortSurroundings surroundings;

  [[nodiscard]] bool BoxMayBeHere() const { return place != BoxPlace::NotUsb; }
  // What the user can do, a few sentences a step: about the port's problem first, then about each program
  // that would take the port.
  [[nodiscard]] std::vector<std::vector<std::string>> Advice() const;
};

// What the machine comes to for the box, in the order a script would act on it.
enum class MachineVerdict : std::uint8_t {
  PortUsable,    // a port the box may be on opens for this user, and no other program has it open
  NoPortUsable,  // there are such ports, and none of them is usable
  NoPort,        // there is no such port (none listed, or only absent ones)
};

struct MachineCheckup {
  std::string system_version;  // empty when there was no survey
  std::vector<platform::PortTaker> port_takers;
  bool listing_unreadable = false;  // the system's list of ports could not be read
  std::vector<PortCheckup> ports;

  [[nodiscard]] MachineVerdict Verdict() const;
};

struct CheckupSources {
  platform::SerialDriver& driver;
  platform::PortRegistry& registry;
  platform::SystemSurvey* survey = nullptr;  // none: no facts beyond the registry's and the opens
};

// Looks at every port the registry lists, or only at `named_port` when it is given: what the system tells
// of it, who else has it open, whether it opens as a command would open it (claimed, opened, closed and
// given up again at once, nothing sent), and what else on the machine bears on it.
MachineCheckup CheckUpMachine(const CheckupSources& sources, const std::optional<std::string>& named_port);

}  // namespace tolvarine::cli
