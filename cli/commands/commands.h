#pragma once

#include <memory>

#include "cli/command.h"

namespace tolvarine::cli {

// One factory per subcommand, each in its own file of cli/commands/.
std::unique_ptr<Command> MakeCheckCommand();
std::unique_ptr<Command> MakeUpdateCommand();
std::unique_ptr<Command> MakeSettingsCommand();
std::unique_ptr<Command> MakeTraceCommand();
std::unique_ptr<Command> MakePortsCommand();
std::unique_ptr<Command> MakeDoctorCommand();

}  // namespace tolvarine::cli
