#pragma once

#include <cstddef>
#include <optional>
#include <ostream>

#include "sim/box_config.h"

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
  bool verbose = false;
};

SimCommandLine ParseSimCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace tolvarine::sim
