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
#include "platform/system_parts.h"
#include "platform/windows/wide_text.h"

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

int wmain(int argc, wchar_t* argv[]) {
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
  const tolvarine::platform::ThisSystem system;
  tolvarine::platform::SystemParts parts = system.Parts();
  return tolvarine::cli::RunCli(argc, pointers.data(), parts, out.Get(), err.Get());
}
