#pragma once

#include <string_view>

#include "cli/doctor/port_checkup.h"
#include "firmware/firmware_update.h"
#include "settings/setting_command.h"

namespace tolvarine::cli {

// What an update's outcome means to a script: the exit code, and the word the --json report gives it.
struct UpdateOutcomeMeaning {
  int exit_code;
  std::string_view word;
};

UpdateOutcomeMeaning MeaningOf(UpdateOutcome outcome);
// The exit code of a Setting run that ended so.
int ExitCodeOf(SettingOutcome outcome);

// What doctor's verdict on the machine means to a script: the exit code, and the word --json gives it.
struct VerdictMeaning {
  int exit_code;
  std::string_view word;
};

VerdictMeaning MeaningOf(MachineVerdict verdict);

}  // namespace tolvarine::cli
