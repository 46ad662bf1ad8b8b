// tolvarine-cli.exe: the program's commands from a console, on the machine's comm ports.
#include <iostream>

#include "cli/cli_runner.h"
#include "platform/windows/local_app_data_directory.h"
#include "platform/windows/registry_port_list.h"
#include "platform/windows/win32_clock.h"
#include "platform/windows/win32_serial_driver.h"

int main(int argc, char* argv[]) {
  tolvarine::platform::windows::Win32SerialDriver driver;
  tolvarine::platform::windows::RegistryPortList registry;
  tolvarine::platform::windows::Win32Clock clock;
  const tolvarine::platform::windows::LocalAppDataDirectory state_directory;
  tolvarine::cli::CliPlatform platform{
      .driver = driver, .registry = registry, .clock = clock, .state_directory = &state_directory};
  return tolvarine::cli::RunCli(argc, argv, platform, std::cout, std::cerr);
}
