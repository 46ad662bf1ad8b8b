#include "cli/commands/update_progress.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "firmware/firmware_image.h"

namespace tolvarine::cli {

void UpdateProgress::Report(int done, int total) {
  const std::uint32_t now = clock_.TickCount();
  if (done == 0) {
    // A new pass: whatever else was printed since, its line starts below.
    Finish();
    start_tick_ = now;
    line_shown_ = false;
  }
  std::array<char, 64> text{};
  std::snprintf(text.data(), text.size(), " Writing flash: %d of %d blocks", done, total);
  std::string line = text.data();
  // Tick counts wrap; their difference does not mind.
  const std::uint32_t elapsed_ms = now - start_tick_;
  if (done > 0 && elapsed_ms > 0) {
    const double bytes_per_second = 1000.0 * done * kImageBlockSize / elapsed_ms;
    const double seconds_left = (total - done) * static_cast<double>(kImageBlockSize) / bytes_per_second;
    std::snprintf(text.data(), text.size(), ", %.1f kB/s, %.0f s left", bytes_per_second / 1000.0,
                  seconds_left);
    line += text.data();
  }
  Show(line, done == total);
}

void UpdateProgress::Show(const std::string& line, bool pass_ended) {
  if (redraw_ == LineRedraw::EscapeSequences) {
    // ESC [ A: up one line, to the line shown last; ESC [ K: clear what is left of it.
    out_ << (line_shown_ ? "\x1b[A\r" : "") << line << "\x1b[K\n" << std::flush;
    line_shown_ = true;
    return;
  }
  // Blanks over what a longer line before it left.
  widest_ = std::max(widest_, line.size());
  out_ << '\r' << line << std::string(widest_ - line.size(), ' ') << (pass_ended ? "\n" : "") << std::flush;
  line_open_ = !pass_ended;
}

void UpdateProgress::Finish() {
  if (line_open_) {
    out_ << '\n' << std::flush;
    line_open_ = false;
  }
  widest_ = 0;
}

}  // namespace tolvarine::cli
