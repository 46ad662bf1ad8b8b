#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/frame.h"

namespace tolvarine::sim {

// Cuts the box's received byte stream into frames. Frames are recognised by their first bytes and carry their
// length (or have a fixed one); a byte that cannot start a frame is discarded, as the firmware's receive loop
// discards noise, and parsing resumes at the next byte.
class FrameParser {
 public:
  // Takes one byte; returns the frame that it completes, if any.
  std::optional<Frame> Feed(std::uint8_t byte);
  // Forgets a partly received frame (the firmware's receive time-out).
  void Reset() { pending_.clear(); }

  [[nodiscard]] bool HasPartialFrame() const { return !pending_.empty(); }
  [[nodiscard]] std::size_t DiscardedByteCount() const { return discarded_; }

 private:
  std::vector<std::uint8_t> pending_;
  std::size_t discarded_ = 0;
};

}  // namespace tolvarine::sim
