// tolvarine-cli: the program's commands from a terminal, on the machine's real serial ports.
#include <iostream>

#include "cli/cli_runner.h"
#include "platform/last_resort.h"
#include "platform/linux/sysfs_port_registry.h"
#include "platform/posix/locked_text_files.h"
#include "platform/posix/posix_serial_driver.h"
#include "platform/posix/system_clock.h"
#include "platform/posix/xdg_state_directory.h"

// The program itself; main runs it so that no exception can end it by an abort.
static int Run(int argc, char* argv[]) {
  tolvarine::platform::posix::PosixSerialDriver driver;
  tolvarine::platform::linux_sysfs::SysfsPortRegistry registry;
  tolvarine::platform::posix::SystemClock clock;
  const tolvarine::platform::posix::XdgStateDirectory state_directory;
  const tolvarine::platform::posix::LockedTextFiles shared_files;
  tolvarine::cli::CliPlatform platform{.driver = driver,
                                       .registry = registry,
                                       .clock = clock,
                                       .state_directory = &state_directory,
                                       .shared_files = &shared_files,
                                       .signals_end_the_run = true};
  return tolvarine::cli::RunCli(argc, argv, platform, std::cout, std::cerr);
}

int main(int argc, char* argv[]) {
  return tolvarine::platform::RunAsLastResort("tolvarine-cli", [argc, argv] { return Run(argc, argv); });
}
