#pragma once

#include <pty.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "link/serial_link.h"
#include "platform/posix/posix_serial_driver.h"

namespace tolvarine::bench {

// A pseudo-terminal whose slave is opened through the program's real serial code and set up as the link sets
// up the box's port: the benchmarks' stand-in for a box on a USB serial adapter. The master is the box's end.
class LinkOnPty {
 public:
  // Null, with the reason on standard error, when the pseudo-terminal cannot be had.
  static std::unique_ptr<LinkOnPty> Open() {
    auto link = std::unique_ptr<LinkOnPty>(new LinkOnPty);
    int slave = -1;
    char name[64] = {};
    if (::openpty(&link->master_, &slave, name, nullptr, nullptr) != 0) {
      std::perror("openpty");
      return nullptr;
    }
    ::close(slave);
    platform::posix::PosixSerialDriver driver;
    platform::OpenResult opened = driver.Open(name);
    if (!opened.port) {
      std::fprintf(stderr, "cannot open %s: %s\n", name, opened.problem.system_error.c_str());
      return nullptr;
    }
    link->port_ = std::move(opened.port);
    link->port_->SetLineSettings({.baud_rate = SerialLink::kApplicationBaudRate, .byte_size = 8});
    link->port_->SetTimeouts(SerialLink::kTimeouts);
    return link;
  }

  ~LinkOnPty() {
    port_.reset();
    if (master_ >= 0) {
      ::close(master_);
    }
  }
  LinkOnPty(const LinkOnPty&) = delete;
  LinkOnPty& operator=(const LinkOnPty&) = delete;

  [[nodiscard]] platform::SerialPort& Port() { return *port_; }
  [[nodiscard]] int Master() const { return master_; }

 private:
  LinkOnPty() = default;

  int master_ = -1;
  std::unique_ptr<platform::SerialPort> port_;
};

}  // namespace tolvarine::bench
