#include "cli/commands/update_progress.h"

#include <cstdio>
#include <string>

#include "firmware/firmware_image.h"

namespace tolvarine::cli {

void UpdateProgress::Report(int done, int total) {
  const std::uint32_t now = clock_.TickCount();
  if (done == 0) {
    // A new pass: whatever else was printed since, its line starts below.
    start_tick_ = now;
    line_shown_ = false;
  }
  char line[128];
  int length = std::snprintf(line, sizeof line, " Writing flash: %d of %d blocks", done, total);
  // Tick counts wrap; their difference does not mind.
  const std::uint32_t elapsed_ms = now - start_tick_;
  if (done > 0 && elapsed_ms > 0) {
    const double bytes_per_second = 1000.0 * done * kImageBlockSize / elapsed_ms;
    const double seconds_left = (total - done) * static_cast<double>(kImageBlockSize) / bytes_per_second;
    std::snprintf(line + length, sizeof line - static_cast<std::size_t>(length), ", %.1f kB/s, %.0f s left",
                  bytes_per_second / 1000.0, seconds_left);
  }
  // ESC [ A: up one line, to the line shown last; ESC [ K: clear what is left of it.
  out_ << (line_shown_ ? "\x1b[A\r" : "") << line << "\x1b[K\n" << std::flush;
  line_shown_ = true;
}

}  // namespace tolvarine::cli
