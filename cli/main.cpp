// tolvarine-cli: the program's commands from a terminal, on the machine's real serial ports.
#include <iostream>

#include "cli/cli_runner.h"
#include "platform/linux/linux_system_survey.h"
#include "platform/linux/sysfs_port_registry.h"
#include "platform/posix/locked_text_files.h"
#include "platform/posix/posix_serial_driver.h"
#include "platform/posix/system_clock.h"
#include "platform/posix/xdg_state_directory.h"

int main(int argc, char* argv[]) {
  tolvarine::platform::posix::PosixSerialDriver driver;
  tolvarine::platform::linux_sysfs::SysfsPortRegistry registry;
  tolvarine::platform::posix::SystemClock clock;
  const tolvarine::platform::posix::XdgStateDirectory state_directory;
  const tolvarine::platform::posix::LockedTextFiles shared_files;
  tolvarine::platform::linux_sysfs::LinuxSystemSurvey survey;
  tolvarine::cli::CliPlatform platform{.driver = driver,
                                       .registry = registry,
                                       .clock = clock,
                                       .state_directory = &state_directory,
                                       .shared_files = &shared_files,
                                       .survey = &survey};
  return tolvarine::cli::RunCli(argc, argv, platform, std::cout, std::cerr);
}
