#pragma once

#include <ostream>

#include "platform/system_parts.h"

namespace tolvarine::cli {

// tolvarine-cli: parses the command line, runs Check Device and then the chosen command, on `platform`: the
// system's real parts in the program, simulated ones in tests. The message log goes
// to `out` line by line as it grows; dialogs, hints and errors go to `err`. Answers the exit code.
int RunCli(int argc, const char* const* argv, platform::SystemParts& platform, std::ostream& out,
           std::ostream& err);

}  // namespace tolvarine::cli
