#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/clock.h"
#include "platform/port_registry.h"
#include "platform/serial_port.h"
#include "platform/shared_text_files.h"
#include "platform/state_directory.h"
#include "platform/system_survey.h"

namespace tolvarine::platform {

// What a system lends the programs: its serial ports, its list of present ports, its clock, the folder where
// state outlives a run and the files there that other programs share, the user's own folder, and what it
// tells of itself around the ports.
struct SystemParts {
  SerialDriver& driver;
  PortRegistry& registry;  // the present ports, searched when no port is named
  Clock& clock;
  // Where the box's address is kept while an update is unfinished, and the files there that other programs
  // share; null keeps it nowhere (tests).
  const StateDirectory* state_directory = nullptr;
  const SharedTextFiles* shared_files = nullptr;
  // Takes a trace file that the working folder will not (the home folder, the Documents folder).
  std::optional<std::filesystem::path> user_folder = std::nullopt;
  // What doctor tells of the system around the ports; null tells nothing beyond the registry (tests).
  SystemSurvey* survey = nullptr;
};

// The parts of the system the program runs on, built once for its run. Each system's library defines it: the
// desktop program and the command line take their parts from here alone.
class ThisSystem {
 public:
  ThisSystem();
  ~ThisSystem();
  ThisSystem(const ThisSystem&) = delete;
  ThisSystem& operator=(const ThisSystem&) = delete;

  [[nodiscard]] SystemParts Parts() const;

 private:
  struct Owned;
  std::unique_ptr<Owned> owned_;
};

}  // namespace tolvarine::platform
