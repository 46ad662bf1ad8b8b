// tolvarine-cli.exe: the program's commands from a console, on the machine's comm ports. The arguments come
// as UTF-16 (wmain) and go to the commands as UTF-8, so a file name in any script reaches them whole; text
// goes back to a console as UTF-16, and to a file or a pipe as UTF-8.
#include <windows.h>

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "cli/windows/console_output.h"
#include "platform/last_resort.h"
#include "platform/windows/local_app_data_directory.h"
#include "platform/windows/locked_text_files.h"
#include "platform/windows/registry_port_list.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/win32_clock.h"
#include "platform/windows/win32_serial_driver.h"

namespace {

// Standard output or error: through the console's own wide writes at a console, else the C++ stream as it is.
class ProgramOutput {
 public:
  ProgramOutput(DWORD which, std::ostream& plain) : plain_(plain) {
    const HANDLE handle = ::GetStdHandle(which);
    if (tolvarine::cli::ConsoleOutput::IsConsole(handle)) {
      console_.emplace(handle);
      stream_ = std::make_unique<std::ostream>(&*console_);
    }
  }
  std::ostream& Get() { return stream_ ? *stream_ : plain_; }

 private:
  std::ostream& plain_;
  std::optional<tolvarine::cli::ConsoleOutput> console_;
  std::unique_ptr<std::ostream> stream_;
};

}  // namespace

// The program itself; main runs it so that no exception can end it by an abort.
static int Run(int argc, wchar_t* argv[]) {
  std::vector<std::string> arguments;
  arguments.reserve(static_cast<std::size_t>(argc));
  for (int i = 0; i < argc; ++i) {
    arguments.push_back(tolvarine::platform::windows::Utf8FromWide(argv[i]));
  }
  std::vector<const char*> pointers;
  for (const std::string& argument : arguments) {
    pointers.push_back(argument.c_str());
  }
  pointers.push_back(nullptr);

  ProgramOutput out(STD_OUTPUT_HANDLE, std::cout);
  ProgramOutput err(STD_ERROR_HANDLE, std::cerr);
  tolvarine::platform::windows::Win32SerialDriver driver;
  tolvarine::platform::windows::RegistryPortList registry;
  tolvarine::platform::windows::Win32Clock clock;
  const tolvarine::platform::windows::LocalAppDataDirectory state_directory;
  const tolvarine::platform::windows::LockedTextFiles shared_files;
  tolvarine::cli::CliPlatform platform{.driver = driver,
                                       .registry = registry,
                                       .clock = clock,
                                       .state_directory = &state_directory,
                                       .shared_files = &shared_files,
                                       .signals_end_the_run = true};
  return tolvarine::cli::RunCli(argc, pointers.data(), platform, out.Get(), err.Get());
}

int wmain(int argc, wchar_t* argv[]) {
  return tolvarine::platform::RunAsLastResort("tolvarine-cli", [argc, argv] { return Run(argc, argv); });
}
