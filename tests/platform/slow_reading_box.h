#pragma once

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "platform/pseudo_terminal.h"

namespace tolvarine::platform::posix {

// A box that takes its bytes off the line only every `period` (a busy microcontroller polling its UART), on
// the master of a pseudo-terminal whose slave is the program's port. `answer` sees everything received so far
// after each read and may answer on the line.
class SlowReadingBox {
 public:
  using Answer = std::function<void(std::span<const std::uint8_t> received, const PseudoTerminal& line)>;

  explicit SlowReadingBox(std::chrono::milliseconds period, Answer answer = {})
      : period_(period), answer_(std::move(answer)) {
    ::fcntl(pty_.Master(), F_SETFL, ::fcntl(pty_.Master(), F_GETFL) | O_NONBLOCK);
    reader_ = std::thread([this] { ReadSlowly(); });
  }
  ~SlowReadingBox() {
    stop_ = true;
    reader_.join();
  }
  SlowReadingBox(const SlowReadingBox&) = delete;
  SlowReadingBox& operator=(const SlowReadingBox&) = delete;

  [[nodiscard]] bool Ok() const { return pty_.Ok(); }
  [[nodiscard]] const std::string& PortPath() const { return pty_.SlavePath(); }

  // Waits, at most `limit`, until `wanted` shows at the end of what the box received; answers all it
  // received.
  std::vector<std::uint8_t> ReceivedEndingWith(std::span<const std::uint8_t> wanted,
                                               std::chrono::milliseconds limit) {
    const auto give_up = std::chrono::steady_clock::now() + limit;
    for (;;) {
      std::vector<std::uint8_t> seen = Received();
      const bool ends_so = seen.size() >= wanted.size() &&
                           std::equal(wanted.begin(), wanted.end(), seen.end() - std::ssize(wanted));
      if (ends_so || std::chrono::steady_clock::now() >= give_up) {
        return seen;
      }
      std::this_thread::sleep_for(period_);
    }
  }

  [[nodiscard]] std::vector<std::uint8_t> Received() {
    const std::lock_guard lock(mutex_);
    return received_;
  }

 private:
  void ReadSlowly() {
    while (!stop_) {
      std::this_thread::sleep_for(period_);
      std::uint8_t chunk[4096];
      // With no slave open the master reads as an error; the box just finds nothing then.
      const ssize_t got = ::read(pty_.Master(), chunk, sizeof chunk);
      if (got <= 0) {
        continue;
      }
      const std::lock_guard lock(mutex_);
      received_.insert(received_.end(), chunk, chunk + got);
      if (answer_) {
        answer_(received_, pty_);
      }
    }
  }

  PseudoTerminal pty_;
  std::chrono::milliseconds period_;
  Answer answer_;
  std::mutex mutex_;
  std::vector<std::uint8_t> received_;
  std::atomic<bool> stop_{false};
  std::thread reader_;
};

}  // namespace tolvarine::platform::posix
