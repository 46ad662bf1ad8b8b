// tolvarine-cli: the program's commands from a terminal, on the machine's real serial ports.
#include <iostream>

#include "cli/cli_runner.h"
#include "platform/system_parts.h"

int main(int argc, char* argv[]) {
  const tolvarine::platform::ThisSystem system;
  tolvarine::platform::SystemParts parts = system.Parts();
  return tolvarine::cli::RunCli(argc, argv, parts, std::cout, std::cerr);
}
