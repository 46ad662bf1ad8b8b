#include "gui/desktop_command_line.h"

#include <CLI/CLI.hpp>

namespace tolvarine::gui {
namespace {

constexpr const char* kDescription =
    "tolvarine: the desktop program of the Tolvarine Utility. Check Device searches the machine's serial\n"
    "ports for the box; the other commands' buttons appear once it is found.";

constexpr const char* kExitCodes = "Exit codes: 0 the window was closed, 2 usage error.";

}  // namespace

DesktopCommandLine ParseDesktopCommandLine(const std::vector<std::string>& arguments,
                                           const platform::SerialDriver& driver, const DesktopHelpText& help,
                                           std::ostream& out, std::ostream& err) {
  CLI::App app(kDescription, "tolvarine");
  app.footer(std::string(help.example) + "\n\n" + kExitCodes);
  DesktopCommandLine line;
  app.add_option("--port", line.options.port, std::string(help.port_help))->type_name("PATH");
  // CLI11 takes the arguments after the program's name, last first.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  if (!reversed.empty()) {
    reversed.pop_back();
  }
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& error) {
    line.exit_code = app.exit(error, out, err) == 0 ? 0 : kDesktopExitUsage;
    return line;
  }
  if (line.options.port && !driver.DevicePath(*line.options.port)) {
    err << "tolvarine: --port " << *line.options.port << ": not a port name this system can open"
        << std::endl;
    line.exit_code = kDesktopExitUsage;
  }
  return line;
}

bool AsksForHelp(const std::vector<std::string>& arguments) {
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (arguments[i] == "--help" || arguments[i] == "-h") {
      return true;
    }
    if (arguments[i] == "--") {
      break;
    }
  }
  return false;
}

}  // namespace tolvarine::gui
