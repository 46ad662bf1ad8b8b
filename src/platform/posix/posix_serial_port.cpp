#include "platform/posix/posix_serial_port.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <thread>
#include <utility>

#include "platform/posix/kernel_termios.h"
#include "platform/posix/line_termios.h"
#include "platform/posix/read_limits.h"
#include "platform/write_limits.h"

namespace tolvarine::platform::posix {
namespace {

using SteadyClock = std::chrono::steady_clock;

// A descriptor error in the middle of a transfer: the terminal went away or something else broke.
IoError TransferError(int error_number) {
  switch (error_number) {
    case EIO:
    case ENXIO:
    case ENODEV:
      return IoError::Disconnected;
    default:
      return IoError::Failed;
  }
}

timespec TimeUntil(SteadyClock::time_point end) {
  const auto left = std::max(end - SteadyClock::now(), SteadyClock::duration::zero());
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
  const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left - seconds);
  return timespec{.tv_sec = static_cast<time_t>(seconds.count()),
                  .tv_nsec = static_cast<long>(nanoseconds.count())};
}

constexpr short kHangUp = POLLHUP | POLLERR;

}  // namespace

PosixSerialPort::PosixSerialPort(UniqueFd fd, UniqueFd cancel_fd,
                                 std::optional<SerialFlags> serial_flags_before)
    : fd_(std::move(fd)), cancel_fd_(std::move(cancel_fd)), serial_flags_before_(serial_flags_before) {}

PosixSerialPort::~PosixSerialPort() {
  // The latency setting outlives the descriptor; the next program gets the port as this one found it.
  if (serial_flags_before_) {
    RestoreSerialFlags(fd_.Get(), *serial_flags_before_);
  }
  // Exclusive mode belongs to the terminal, not to this descriptor: lift it for the next opener.
  ::ioctl(fd_.Get(), TIOCNXCL);
}

bool PosixSerialPort::GetLineSettings(LineSettings& settings) {
  KernelTermios state;
  if (!GetKernelTermios(fd_.Get(), state)) {
    return false;
  }
  settings = LineSettingsFromTermios(state);
  return true;
}

bool PosixSerialPort::SetLineSettings(const LineSettings& settings) {
  KernelTermios current;
  if (!GetKernelTermios(fd_.Get(), current)) {
    return false;
  }
  const std::optional<KernelTermios> wanted = ApplyLineSettings(settings, current);
  if (!wanted || !SetKernelTermios(fd_.Get(), *wanted)) {
    return false;
  }
  KernelTermios actual;
  return GetKernelTermios(fd_.Get(), actual) && SettingsTook(*wanted, actual);
}

bool PosixSerialPort::SetTimeouts(const Timeouts& timeouts) {
  timeouts_ = timeouts;
  return true;
}

// Reads wait on the descriptor itself, which is always watched: there is nothing to set up, only a terminal
// that has gone away to report.
bool PosixSerialPort::WatchForInput() {
  KernelTermios state;
  return GetKernelTermios(fd_.Get(), state);
}

bool PosixSerialPort::DiscardInput() {
  return ::tcflush(fd_.Get(), TCIFLUSH) == 0;
}

bool PosixSerialPort::DiscardOutput() {
  // A frame written just before a close (the last "/q", the restart pair) is the box's: flushing the output
  // would take back what the line has not sent yet, and a pseudo-terminal loses even what it has handed on.
  // Only output that cannot leave within the write time-out is discarded.
  return DrainOutput(kDiscardDrainLimit) || ::tcflush(fd_.Get(), TCOFLUSH) == 0;
}

bool PosixSerialPort::Drain() {
  return DrainOutput(kDrainLimit);
}

// tcdrain would wait without limit behind a converter that stopped sending; the driver's output count is
// watched instead. What then still sits in the UART's own FIFO leaves within a few milliseconds, and closing
// the terminal waits for it.
bool PosixSerialPort::DrainOutput(std::chrono::milliseconds limit) {
  const SteadyClock::time_point give_up = SteadyClock::now() + limit;
  for (;;) {
    int queued = 0;
    if (::ioctl(fd_.Get(), TIOCOUTQ, &queued) != 0) {
      return false;
    }
    if (queued == 0) {
      return true;
    }
    if (SteadyClock::now() >= give_up) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

IoResult PosixSerialPort::Read(std::span<std::uint8_t> buffer) {
  if (!cancel_fd_.Valid()) {
    return {.ok = false, .count = 0, .error = IoError::NoWaitEvent};
  }
  if (TakeCancel()) {
    return {.ok = false, .count = 0, .error = IoError::Cancelled};
  }
  if (buffer.empty()) {
    return {.ok = true, .count = 0, .error = IoError::None};
  }
  const ReadLimits limits = ReadLimitsFor(timeouts_, buffer.size());
  std::optional<SteadyClock::time_point> total_end;
  if (limits.total) {
    total_end = SteadyClock::now() + *limits.total;
  }
  std::size_t got = 0;
  SteadyClock::time_point last_byte;
  bool hung_up = false;
  for (;;) {
    // With VMIN and VTIME 0 an empty terminal reads as 0 bytes, and so does one that has hung up: only
    // the poll result tells the two apart.
    const ssize_t n = ::read(fd_.Get(), buffer.data() + got, buffer.size() - got);
    if (n > 0) {
      got += static_cast<std::size_t>(n);
      last_byte = SteadyClock::now();
      if (got == buffer.size() || limits.end_on_first_bytes) {
        return {.ok = true, .count = got, .error = IoError::None};
      }
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno != EAGAIN) {
      return {.ok = false, .count = got, .error = TransferError(errno)};
    } else if (hung_up) {
      return {.ok = false, .count = got, .error = IoError::Disconnected};
    }

    std::optional<SteadyClock::time_point> end = total_end;
    if (limits.interval && got > 0) {
      const SteadyClock::time_point gap_end = last_byte + *limits.interval;
      end = end ? std::min(*end, gap_end) : gap_end;
    }
    if (end && SteadyClock::now() >= *end) {
      return {.ok = true, .count = got, .error = IoError::None};
    }
    pollfd watched[2] = {{.fd = fd_.Get(), .events = POLLIN, .revents = 0},
                         {.fd = cancel_fd_.Get(), .events = POLLIN, .revents = 0}};
    timespec wait{};
    if (end) {
      wait = TimeUntil(*end);
    }
    const int ready = ::ppoll(watched, 2, end ? &wait : nullptr, nullptr);
    if (ready == 0) {
      // Time is up. Bytes that come while this thread is still waking belong to the next read, or a gap
      // would merge two replies whenever the machine is busy.
      return {.ok = true, .count = got, .error = IoError::None};
    }
    if (ready < 0) {
      if (errno == EINTR) {
        continue;
      }
      return {.ok = false, .count = got, .error = IoError::Failed};
    }
    if ((watched[1].revents & POLLIN) != 0 && TakeCancel()) {
      return {.ok = false, .count = got, .error = IoError::Cancelled};
    }
    if ((watched[0].revents & POLLNVAL) != 0) {
      return {.ok = false, .count = got, .error = IoError::Failed};
    }
    hung_up = (watched[0].revents & kHangUp) != 0;
  }
}

IoResult PosixSerialPort::Write(std::span<const std::uint8_t> data, std::chrono::milliseconds wait) {
  // The port's own write time-out for this length, or the caller's wait when that comes first.
  const WriteLimits limits = WriteLimitsFor(timeouts_, data.size(), wait);
  const SteadyClock::time_point end = SteadyClock::now() + limits.limit;
  std::size_t sent = 0;
  bool hung_up = false;
  while (sent < data.size()) {
    const ssize_t n = ::write(fd_.Get(), data.data() + sent, data.size() - sent);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0 && errno != EAGAIN) {
      return {.ok = false, .count = sent, .error = TransferError(errno)};
    }
    if (hung_up) {
      return {.ok = false, .count = sent, .error = IoError::Disconnected};
    }
    if (SteadyClock::now() >= end) {
      const IoResult outcome = WriteOutcome(limits, data.size(), sent);
      if (outcome.error == IoError::TimedOut) {
        // Abandoned: what the driver still holds of it must not go out later, in the middle of what follows.
        ::tcflush(fd_.Get(), TCOFLUSH);
      }
      return outcome;
    }
    pollfd watched{.fd = fd_.Get(), .events = POLLOUT, .revents = 0};
    const timespec left = TimeUntil(end);
    if (::ppoll(&watched, 1, &left, nullptr) < 0) {
      if (errno == EINTR) {
        continue;
      }
      return {.ok = false, .count = sent, .error = IoError::Failed};
    }
    if ((watched.revents & POLLNVAL) != 0) {
      return {.ok = false, .count = sent, .error = IoError::Failed};
    }
    hung_up = (watched.revents & kHangUp) != 0;
  }
  return {.ok = true, .count = sent, .error = IoError::None};
}

void PosixSerialPort::CancelRead() {
  if (!cancel_fd_.Valid()) {
    return;
  }
  // Adds to the eventfd's counter; a reader takes it all at once, so several cancels make one.
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = ::write(cancel_fd_.Get(), &one, sizeof one);
}

bool PosixSerialPort::TakeCancel() {
  std::uint64_t count = 0;
  return ::read(cancel_fd_.Get(), &count, sizeof count) == static_cast<ssize_t>(sizeof count);
}

}  // namespace tolvarine::platform::posix
