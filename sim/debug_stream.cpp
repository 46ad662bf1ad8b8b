#include "sim/debug_stream.h"

namespace tolvarine::sim {

namespace {

// One line; the six #s are replaced by the line number.
constexpr char kLineTemplate[] = "[######] hook=on ring=0 lv=7\x1A\x00\r\n";
static_assert(sizeof(kLineTemplate) - 1 == DebugStream::kLineLength);
static_assert(kLineTemplate[29] == '\0' && kLineTemplate[31] == '\n');

}  // namespace

std::uint8_t DebugStream::ByteAt(std::uint64_t index) {
  const std::uint64_t line = index / kLineLength;
  const std::size_t column = index % kLineLength;
  if (column >= 1 && column <= 6) {
    std::uint64_t number = line;
    for (std::size_t digit = 6; digit > column; --digit) {
      number /= 10;
    }
    return static_cast<std::uint8_t>('0' + number % 10);
  }
  return static_cast<std::uint8_t>(kLineTemplate[column]);
}

void DebugStream::Start(SimTime at) {
  if (running_) {
    return;
  }
  running_ = true;
  started_at_ = at + config_.start_delay;
  produced_in_session_ = 0;
}

std::optional<SimTime> DebugStream::NextReadyAt() const {
  if (!running_) {
    return std::nullopt;
  }
  if (produced_in_session_ < config_.first_burst) {
    return started_at_;
  }
  if (config_.bytes_per_second == 0) {
    return std::nullopt;
  }
  const std::uint64_t after_burst = produced_in_session_ - config_.first_burst + 1;
  return started_at_ + SimTime(static_cast<SimTime::rep>(after_burst * 1'000'000 / config_.bytes_per_second));
}

std::uint8_t DebugStream::TakeNext() {
  ++produced_in_session_;
  const std::uint64_t index = produced_++;
  return config_.every_byte_value ? static_cast<std::uint8_t>(index) : ByteAt(index);
}

}  // namespace tolvarine::sim
