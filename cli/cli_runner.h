#pragma once

#include <ostream>

#include "platform/system_parts.h"

namespace tolvarine::cli {

// Whether SIGINT, SIGTERM and SIGHUP end the run at once while no command catches them: the program's own
// run does; tests, which run it inside themselves, leave them as they are.
enum class SignalsBeforeTheCommand { LeftAsTheyAre, EndTheRun };

// tolvarine-cli: parses the command line, runs Check Device and then the chosen command, on `platform`: the
// system's real parts in the program, simulated ones in tests. The message log goes
// to `out` line by line as it grows; dialogs, hints and errors go to `err`. Answers the exit code.
int RunCli(int argc, const char* const* argv, platform::SystemParts& platform, std::ostream& out,
           std::ostream& err, SignalsBeforeTheCommand signals = SignalsBeforeTheCommand::LeftAsTheyAre);

}  // namespace tolvarine::cli
