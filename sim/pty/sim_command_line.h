#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "sim/box_config.h"
#include "sim/pty/pty_box_host.h"

namespace tolvarine::sim {

// tolvarine-sim's exit codes.
inline constexpr int kSimExitOk = 0;      // ended by SIGINT or SIGTERM, or vanished as asked
inline constexpr int kSimExitFailed = 1;  // the pseudo-terminal could not be made or stopped working
inline constexpr int kSimExitUsage = 2;   // the command line was wrong

struct SimCommandLine {
  // Set when the program is to end at once with this code: after --help, or a usage error (already reported
  // on `err`).
  std::optional<int> exit_code;
  BoxConfig box;
  std::optional<std::size_t> vanish_after_frames;
  unsigned send_ahead_ms = 5;
  std::optional<unsigned> read_every_ms;
  std::string link;
  bool verbose = false;
};

// How the box is served on its terminal, as the command line asks; with --verbose, its report goes to
// standard error behind `program`'s name.
PtyHostOptions HostOptionsFor(const SimCommandLine& line, std::string_view program);

// What --help says about the program that takes the box's options; tolvarine-sim's own by default.
struct SimProgramText {
  const char* name;
  const char* description;
  const char* signal_help;  // the "Signals:" block of the help's footer
  const char* exit_codes;   // the help's last line
};
[[nodiscard]] const SimProgramText& SimProgram();

SimCommandLine ParseSimCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                                   const SimProgramText& program = SimProgram());

// Whether the command line asks for the help text, so that a program can give it before it needs a display.
[[nodiscard]] bool AsksForHelp(int argc, const char* const* argv);

}  // namespace tolvarine::sim
