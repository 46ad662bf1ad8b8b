#include "sim/pty/pty_pair.h"

#include <fcntl.h>
#include <pty.h>

#include <array>
#include <cerrno>
#include <system_error>

#include "platform/posix/kernel_termios.h"
#include "platform/posix/line_termios.h"

namespace tolvarine::sim {

PtyPair::PtyPair() {
  // No settings of our own: the slave starts with the system's defaults for a new terminal, software flow
  // control and line editing on, as a freshly plugged USB serial device does. Making the port fit for the
  // box is the program's job, and a program that forgets a part of it must fail here as it would there.
  int master = -1;
  int slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
    error_ = "cannot create a pseudo-terminal: " + std::generic_category().message(errno);
    return;
  }
  master_ = platform::posix::UniqueFd(master);
  slave_ = platform::posix::UniqueFd(slave);
  const int flags = ::fcntl(master, F_GETFL);
  if (flags < 0 || ::fcntl(master, F_SETFL, flags | O_NONBLOCK) != 0 ||
      ::fcntl(master, F_SETFD, FD_CLOEXEC) != 0 || ::fcntl(slave, F_SETFD, FD_CLOEXEC) != 0) {
    error_ = "cannot prepare the pseudo-terminal: " + std::generic_category().message(errno);
    Close();
    return;
  }
  std::array<char, 64> name{};
  if (const int error_number = ::ptsname_r(master, name.data(), name.size()); error_number != 0) {
    error_ = "cannot name the pseudo-terminal: " + std::generic_category().message(error_number);
    Close();
    return;
  }
  slave_path_ = name.data();
}

std::uint32_t PtyPair::HostLineRate() const {
  platform::posix::KernelTermios state;
  if (!master_.Valid() || !platform::posix::GetKernelTermios(master_.Get(), state)) {
    return 0;
  }
  const platform::LineSettings line = platform::posix::LineSettingsFromTermios(state);
  const bool box_format = line.byte_size == 8 && line.parity == platform::Parity::None &&
                          line.stop_bits == platform::StopBits::One;
  return box_format ? line.baud_rate : 0;
}

void PtyPair::Close() {
  master_.Reset();
  slave_.Reset();
}

}  // namespace tolvarine::sim
