#pragma once

#include <string_view>

#include "cli/doctor/port_checkup.h"
#include "device/device_check.h"
#include "firmware/firmware_update.h"
#include "platform/port_registry.h"
#include "settings/setting_command.h"
#include "trace/debug_trace_command.h"

namespace tolvarine::cli {

// How a run ends by the command line's own doing rather than by what its command came to.
enum class RunOutcome {
  HelpShown,               // --help or --version: their text instead of a run
  UsageError,              // the command line cannot be carried out; nothing was touched
  StoppedBeforeAnyChange,  // a signal came before the command changed anything on the box
  NotCarriedOut,           // what an option asked could not be done: a change the settings dialog refuses,
                           // a file that cannot be written
};

// The exit code each outcome means to a script (cli/exit_codes.h). Every command answers its exit code
// through one of these; none is chosen where the command runs.
int ExitCodeOf(RunOutcome outcome);
int ExitCodeOf(CheckOutcome outcome);
// Cancelled is a look at the settings: no change was asked. A run that asked for changes and was cancelled
// ends by a RunOutcome.
int ExitCodeOf(SettingOutcome outcome);
int ExitCodeOf(TraceOutcome outcome);
// ports: whether the system's list of serial ports could be read.
int ExitCodeOf(platform::PortListing::Status status);

// What an update's outcome means to a script: the exit code, and the word the --json report gives it.
struct UpdateOutcomeMeaning {
  int exit_code;
  std::string_view word;
};

UpdateOutcomeMeaning MeaningOf(UpdateOutcome outcome);

// What doctor's verdict on the machine means to a script: the exit code, and the word --json gives it.
struct VerdictMeaning {
  int exit_code;
  std::string_view word;
};

VerdictMeaning MeaningOf(MachineVerdict verdict);

}  // namespace tolvarine::cli
