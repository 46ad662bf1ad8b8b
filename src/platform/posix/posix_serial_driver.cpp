#include "platform/posix/posix_serial_driver.h"

#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/linux/port_names.h"
#include "platform/posix/kernel_termios.h"
#include "platform/posix/line_termios.h"
#include "platform/posix/low_latency.h"
#include "platform/posix/open_failure.h"
#include "platform/posix/posix_serial_port.h"
#include "platform/posix/unique_fd.h"

namespace tolvarine::platform::posix {

OpenResult PosixSerialDriver::Failure(int error_number, const std::string& path) const {
  const bool refused = error_number == EACCES || error_number == EPERM;
  PortProblem problem = DiagnoseOpenFailure(error_number, path,
                                            refused ? ReadAccessFacts(path) : std::nullopt, folders_, locks_);
  const OpenError error = OpenErrorOf(problem.kind);
  return {.port = nullptr, .error = error, .problem = std::move(problem)};
}

ClaimResult PosixSerialDriver::Claim(const std::string& device_path) {
  return locks_.Claim(device_path);
}

PortProblem PosixSerialDriver::UnclaimedHolders(const std::string& device_path) {
  PortProblem holders = DiagnoseHolders(device_path, folders_, locks_);
  std::erase_if(holders.holders, [](const PortHolder& holder) { return holder.claimed; });
  return holders.holders.empty() ? PortProblem{} : holders;
}

std::optional<std::string> PosixSerialDriver::DevicePath(std::string_view port_name) const {
  return linux_sysfs::DevicePath(port_name);
}

OpenResult PosixSerialDriver::Open(const std::string& device_path) {
  UniqueFd fd(::open(device_path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.Valid()) {
    return Failure(errno, device_path);
  }
  if (::isatty(fd.Get()) == 0) {
    return Failure(ENOTTY, device_path);
  }
  if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
    return Failure(errno, device_path);
  }
  // Root gets past another program's exclusive mode at open; it must not share the port all the same.
  int exclusive = 0;
  if (::ioctl(fd.Get(), TIOCGEXCL, &exclusive) == 0 && exclusive != 0) {
    return Failure(EBUSY, device_path);
  }
  if (::ioctl(fd.Get(), TIOCEXCL) != 0) {
    return Failure(errno, device_path);
  }
  KernelTermios state;
  if (!GetKernelTermios(fd.Get(), state) || !SetKernelTermios(fd.Get(), MakeRaw(state))) {
    const int error_number = errno;
    ::ioctl(fd.Get(), TIOCNXCL);
    return Failure(error_number, device_path);
  }
  // Without it no read can be woken; the port still opens and its reads report that (IoError::NoWaitEvent).
  UniqueFd cancel_fd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
  const std::optional<SerialFlags> flags_before = RequestLowLatency(fd.Get());
  return {.port = std::make_unique<PosixSerialPort>(std::move(fd), std::move(cancel_fd), flags_before),
          .error = OpenError::None,
          .problem = {}};
}

}  // namespace tolvarine::platform::posix
