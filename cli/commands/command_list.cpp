#include "cli/commands/commands.h"

namespace tolvarine::cli {

// The one place subcommands are registered. A new one is a file cli/commands/NAME.cpp defining
// MakeNAMECommand() (declared in commands.h), a line here and its file in cli/CMakeLists.txt.
std::vector<CommandEntry> AllCommands() {
  return {
      {"check", "Check Device: find the box and read its firmware version", MakeCheckCommand},
      {"update", "Update Firmware: program the carried firmware image into the box", MakeUpdateCommand},
      {"settings", "Setting: show the box's settings and change them", MakeSettingsCommand},
      {"trace", "Debug Trace: record the box's debug output in Tolvarine.trace", MakeTraceCommand},
      {"ports", "List the serial ports the search tries, with what the system knows of each",
       MakePortsCommand},
      {"doctor", "Say whether this user can reach the box's port, what is in the way and what to do",
       MakeDoctorCommand},
  };
}

}  // namespace tolvarine::cli
