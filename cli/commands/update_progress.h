#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "cli/terminal.h"
#include "platform/clock.h"

namespace tolvarine::cli {

// The line that tells, at a terminal, how far the flash write has come: blocks written of blocks to write,
// the payload bytes per second so far and the time left at that rate. Each report rewrites the line in place.
// With escape sequences: cursor up one line, then the line and a line feed, so the log lines that follow
// start on a line of their own even when they share the terminal. With carriage returns alone (a console
// that takes no escape sequences): back to the line's start and over what was there, the line left open
// until its pass ends or Finish().
class UpdateProgress {
 public:
  UpdateProgress(std::ostream& out, platform::Clock& clock, LineRedraw redraw = LineRedraw::EscapeSequences)
      : out_(out), clock_(clock), redraw_(redraw) {}

  // A write pass reports 0 first, then each block as it is written.
  void Report(int done, int total);
  // The update is over: a line left open is ended, so that what follows starts on a line of its own.
  void Finish();

 private:
  void Show(const std::string& line, bool pass_ended);

  std::ostream& out_;
  platform::Clock& clock_;
  LineRedraw redraw_;
  std::uint32_t start_tick_ = 0;
  bool line_shown_ = false;
  bool line_open_ = false;
  std::size_t widest_ = 0;
};

}  // namespace tolvarine::cli
