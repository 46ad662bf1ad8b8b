#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/serial_port.h"

namespace tolvarine::gui {

// What the desktop program was asked for on its command line.
struct DesktopOptions {
  // The port Check Device tries first, as the user named it.
  std::optional<std::string> port;
};

struct DesktopCommandLine {
  DesktopOptions options;
  // Set when the program ends at once: 0 after the help, 2 on a usage error (reported).
  std::optional<int> exit_code;
};

inline constexpr int kDesktopExitUsage = 2;

// The parts of the help that differ from one system to the next.
struct DesktopHelpText {
  std::string_view port_help;  // what --port takes, with a port name as this system writes it
  std::string_view example;    // how to start the program with --port, and what else it takes
};

// Reads tolvarine's options (the toolkit has taken its own out); a port the driver's naming rules refuse is
// a usage error, reported before any window opens.
DesktopCommandLine ParseDesktopCommandLine(const std::vector<std::string>& arguments,
                                           const platform::SerialDriver& driver, const DesktopHelpText& help,
                                           std::ostream& out, std::ostream& err);

// Whether the command line asks for the help text, so that the program can give it before it needs a display.
[[nodiscard]] bool AsksForHelp(const std::vector<std::string>& arguments);

}  // namespace tolvarine::gui
