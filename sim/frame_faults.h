#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "sim/frame.h"
#include "sim/sim_time.h"

namespace tolvarine::sim {

// Which received frames a fault applies to: every field that is set must match.
struct FrameMatch {
  std::optional<FrameKind> kind;
  std::optional<std::uint8_t> parameter_id;  // "XS" frames
  std::optional<std::uint32_t> address;      // flash frames (Frame::FlashAddress)
  std::size_t first = 1;                     // the first matching frame it applies to, counting from 1
  std::size_t count = 0;                     // how many matching frames from there on; 0 for all

  [[nodiscard]] bool Fits(const Frame& frame) const;
};

// What goes wrong with one frame. The reply is built as usual, then changed in this order: replaced,
// garbled, cut, lengthened, preceded by stray bytes; it leaves after the extra delay.
struct FrameFault {
  bool ignore = false;  // the box never hears it: no effect, no reply
  std::optional<std::vector<std::uint8_t>> replace_reply;
  bool garble = false;                      // every reply byte inverted
  std::optional<std::size_t> cut_reply_to;  // 0: the frame takes effect but no reply leaves
  std::size_t extra_bytes = 0;              // bytes after the reply
  std::size_t stray_leading_bytes = 0;      // bytes before the reply
  SimTime delay{0};

  [[nodiscard]] std::vector<std::uint8_t> Apply(std::vector<std::uint8_t> reply) const;
};

struct FrameFaultRule {
  FrameMatch match;
  FrameFault fault;
};

// The scripted misbehaviour of a box. The first rule whose match fits a frame (counting it) applies.
struct FaultScript {
  std::vector<FrameFaultRule> rules;
  // Frames after this many (counted from the box's power-up) are ignored, as by a hung box.
  std::optional<std::size_t> stop_answering_after_frame;
};

// Applies a script to frames as they come, keeping the per-rule counts.
class FaultPlayer {
 public:
  explicit FaultPlayer(FaultScript script) : script_(std::move(script)), seen_(script_.rules.size(), 0) {}

  // The fault for the next received frame (a default FrameFault when none applies).
  FrameFault Next(const Frame& frame);
  FaultScript& Script() { return script_; }

 private:
  FaultScript script_;
  std::vector<std::size_t> seen_;
  std::size_t frames_ = 0;
};

}  // namespace tolvarine::sim
