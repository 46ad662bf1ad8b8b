#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "sim/sim_time.h"

namespace tolvarine::sim {

struct DebugConfig {
  std::uint32_t bytes_per_second = 2000;  // steady rate after the first burst; 0 sends only the burst
  std::size_t first_burst = 64;           // bytes ready at once after "/d"
  // The output runs through every byte value, 0x00 to 0xFF and round again, instead of text lines.
  bool every_byte_value = false;
  // How long the firmware takes from "/d" to its first byte of output (a "/q" meanwhile still stops it).
  SimTime start_delay{0};
};

// The application firmware's debug output: endless text lines, produced on demand while it is switched on.
// The lines carry the bytes 0x00, 0x1A and CR LF, which a capture must keep as they are.
class DebugStream {
 public:
  static constexpr std::size_t kLineLength = 32;

  explicit DebugStream(DebugConfig config) : config_(config) {}

  // Byte i of the output since the box was powered; successive "/d" ... "/q" sessions continue the text.
  static std::uint8_t ByteAt(std::uint64_t index);

  void Start(SimTime at);  // no effect while running
  void Stop() { running_ = false; }
  [[nodiscard]] bool Running() const { return running_; }

  // When the next byte is ready to leave, while running.
  [[nodiscard]] std::optional<SimTime> NextReadyAt() const;
  std::uint8_t TakeNext();
  [[nodiscard]] std::uint64_t ProducedCount() const { return produced_; }

 private:
  DebugConfig config_;
  bool running_ = false;
  SimTime started_at_{0};
  std::uint64_t produced_ = 0;  // over every session
  std::uint64_t produced_in_session_ = 0;
};

}  // namespace tolvarine::sim
