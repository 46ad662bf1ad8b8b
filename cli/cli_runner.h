#pragma once

#include <ostream>

#include "platform/clock.h"
#include "platform/port_registry.h"
#include "platform/serial_port.h"
#include "platform/shared_text_files.h"
#include "platform/state_directory.h"

namespace tolvarine::cli {

// What the commands run on: the real serial ports in the program, simulated ones in tests.
struct CliPlatform {
  platform::SerialDriver& driver;
  platform::PortRegistry& registry;  // the present ports, searched when --port is not given
  platform::Clock& clock;
  // Where the box's address is kept while an update is unfinished, and the files there that other programs
  // share; null keeps it nowhere (tests).
  const platform::StateDirectory* state_directory = nullptr;
  const platform::SharedTextFiles* shared_files = nullptr;
  // Whether SIGINT, SIGTERM and SIGHUP end the run at once while no command catches them (the program does;
  // tests, which run it inside themselves, do not).
  bool signals_end_the_run = false;
};

// tolvarine-cli: parses the command line, runs Check Device and then the chosen command. The message log goes
// to `out` line by line as it grows; dialogs, hints and errors go to `err`. Answers the exit code.
int RunCli(int argc, const char* const* argv, CliPlatform& platform, std::ostream& out, std::ostream& err);

}  // namespace tolvarine::cli
