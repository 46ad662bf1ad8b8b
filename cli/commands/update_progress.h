#pragma once

#include <cstdint>
#include <optional>
#include <ostream>

#include "platform/clock.h"

namespace tolvarine::cli {

// The line that tells, at a terminal, how far the flash write has come: blocks written of blocks to write,
// the payload bytes per second so far and the time left at that rate. Each report rewrites the line in place
// (cursor up one line, then the line and a line feed), so the log lines that follow start on a line of their
// own even when they share the terminal.
class UpdateProgress {
 public:
  UpdateProgress(std::ostream& out, platform::Clock& clock) : out_(out), clock_(clock) {}

  // A write pass reports 0 first, then each block as it is written.
  void Report(int done, int total);

 private:
  std::ostream& out_;
  platform::Clock& clock_;
  std::uint32_t start_tick_ = 0;
  bool line_shown_ = false;
};

}  // namespace tolvarine::cli
