#pragma once

#include <cstdint>
#include <string>

#include "platform/posix/unique_fd.h"

namespace tolvarine::sim {

// The pseudo-terminal the simulated box is served on. The slave stands in for the box's serial port and is
// what the program opens; the box talks on the master. The box keeps a slave descriptor of its own open for
// its whole life: without it, the master would report a hang-up, again and again, whenever no program has
// the port open. It never changes the line settings: those belong to the program, as on a real port.
class PtyPair {
 public:
  // Creates the pair; Valid() tells whether it worked and Error() why not. The slave starts as a freshly
  // plugged serial device does: the system's terminal defaults, software flow control (IXON) included.
  PtyPair();

  [[nodiscard]] bool Valid() const { return master_.Valid(); }
  [[nodiscard]] const std::string& Error() const { return error_; }
  // The device path of the slave, such as /dev/pts/3.
  [[nodiscard]] const std::string& SlavePath() const { return slave_path_; }
  // Non-blocking. Terminal ioctls on it read the slave's settings, that is the program's.
  [[nodiscard]] int Master() const { return master_.Get(); }

  // The rate at which the program's port sends and listens: its baud rate when it uses one stop bit (a
  // pseudo-terminal always has eight data bits and no parity), 0 otherwise or when it cannot be read.
  [[nodiscard]] std::uint32_t HostLineRate() const;

  // Closes both ends: the program's port sees the line hang up, as when a USB device is pulled out.
  void Close();

 private:
  platform::posix::UniqueFd master_;
  platform::posix::UniqueFd slave_;
  std::string slave_path_;
  std::string error_;
};

}  // namespace tolvarine::sim
