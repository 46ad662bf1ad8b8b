#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/serial_port.h"
#include "sim/box.h"
#include "sim/port_faults.h"
#include "sim/sim_time.h"

namespace tolvarine::sim {

// One write as it reached the line.
struct WriteRecord {
  SimTime at{0};                   // when it started
  std::uint32_t baud = 0;          // the port's rate then
  std::vector<std::uint8_t> sent;  // the bytes that went out
  std::size_t requested = 0;
  platform::IoError error = platform::IoError::None;
};

// A port name of the simulated machine and what is plugged into it. The driver and the ports opened on it
// share it; every access holds `mutex`.
struct PortEndpoint {
  static constexpr std::size_t kReceiveBufferSize = 16384;

  std::mutex mutex;
  std::string name;
  std::string device_path;   // empty when the name cannot be opened
  std::unique_ptr<Box> box;  // none: a device that never answers
  PortFaults faults;

  bool present = true;
  std::uint64_t generation = 0;  // counts unpluggings: a port opened before one is dead
  bool open = false;
  platform::LineSettings line{9600, 8, platform::Parity::None, platform::StopBits::One, false};
  platform::Timeouts timeouts{};
  bool watching_for_input = false;  // WatchForInput succeeded
  std::deque<TimedByte> received;   // arrived at the port, not read yet

  std::size_t open_count = 0;
  // Claims this program holds on the port (platform::PortClaim objects alive).
  int claims = 0;
  std::size_t write_count = 0;
  std::size_t read_count = 0;
  std::size_t lost_byte_count = 0;  // the box's bytes the port did not take: wrong rate, closed, overflow
  std::vector<WriteRecord> write_log;

  // The rate at which the port's bytes make sense to the box: its baud rate when set to 8 data bits, no
  // parity and one stop bit, 0 (nothing readable) otherwise.
  [[nodiscard]] std::uint32_t LineRate() const;
  // Moves the box's bytes that have arrived by `now` into `received`, dropping what the port cannot take.
  void TakeArrivedBytes(SimTime now);
};

}  // namespace tolvarine::sim
