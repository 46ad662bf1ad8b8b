// tolvarine-cli: the program's commands from a terminal, on the machine's real serial ports.
#include <iostream>

#include "cli/cli_runner.h"
#include "platform/last_resort.h"
#include "platform/system_parts.h"

// The program itself; main runs it so that no exception can end it by an abort.
static int Run(int argc, char* argv[]) {
  const tolvarine::platform::ThisSystem system;
  tolvarine::platform::SystemParts parts = system.Parts();
  return tolvarine::cli::RunCli(argc, argv, parts, std::cout, std::cerr,
                                tolvarine::cli::SignalsBeforeTheCommand::EndTheRun);
}

int main(int argc, char* argv[]) {
  return tolvarine::platform::RunAsLastResort("tolvarine-cli", [argc, argv] { return Run(argc, argv); });
}
