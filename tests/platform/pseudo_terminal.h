#pragma once

#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tolvarine::platform::posix {

// A pseudo-terminal whose slave stands in for the box's serial port; the test plays the box on the master.
// The slave is closed at once so that the port under test is its only opener.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    int slave = -1;
    char name[64] = {};
    if (::openpty(&master_, &slave, name, nullptr, nullptr) == 0) {
      ::close(slave);
      slave_path_ = name;
    }
  }
  ~PseudoTerminal() { CloseMaster(); }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  [[nodiscard]] bool Ok() const { return master_ >= 0 && !slave_path_.empty(); }
  [[nodiscard]] const std::string& SlavePath() const { return slave_path_; }
  // Terminal ioctls on the master act on the slave, so this fd also shows the port's line settings.
  [[nodiscard]] int Master() const { return master_; }

  void CloseMaster() {
    if (master_ >= 0) {
      ::close(master_);
      master_ = -1;
    }
  }

  bool Send(std::span<const std::uint8_t> bytes) const {
    return ::write(master_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  }

  // What the port sent: up to n bytes, waiting at most `limit` for them.
  [[nodiscard]] std::vector<std::uint8_t> Receive(std::size_t n, std::chrono::milliseconds limit) const {
    std::vector<std::uint8_t> received;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (received.size() < n) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      pollfd watched{.fd = master_, .events = POLLIN, .revents = 0};
      if (left.count() <= 0 || ::poll(&watched, 1, static_cast<int>(left.count())) <= 0) {
        break;
      }
      std::uint8_t chunk[4096];
      const ssize_t got = ::read(master_, chunk, std::min(sizeof chunk, n - received.size()));
      if (got <= 0) {
        break;
      }
      received.insert(received.end(), chunk, chunk + got);
    }
    return received;
  }

 private:
  int master_ = -1;
  std::string slave_path_;
};

}  // namespace tolvarine::platform::posix
