#pragma once

#include <chrono>
#include <cstdint>

namespace tolvarine::sim {

// Instants of the simulation, in microseconds from its start.
using SimTime = std::chrono::microseconds;

// Time one byte takes on the wire: a start bit, eight data bits and a stop bit.
constexpr SimTime ByteTime(std::uint32_t baud_rate) {
  return SimTime((10'000'000LL + baud_rate - 1) / baud_rate);
}

}  // namespace tolvarine::sim
