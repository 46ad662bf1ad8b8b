#include "platform/windows/win32_serial_port.h"

#include <algorithm>
#include <limits>

#include "platform/windows/line_dcb.h"
#include "platform/write_limits.h"

namespace tolvarine::platform::windows {
namespace {

// An error in the middle of a transfer: the codes with which drivers (and wine, for a terminal that hung up)
// report a device that went away, or anything else.
IoError TransferError(DWORD error_code) {
  switch (error_code) {
    case ERROR_ACCESS_DENIED:
    case ERROR_BAD_COMMAND:
    case ERROR_NOT_READY:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE:
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_DEVICE_REMOVED:
    case ERROR_BROKEN_PIPE:
    case ERROR_HANDLE_EOF:
      return IoError::Disconnected;
    default:
      return IoError::Failed;
  }
}

bool ReadDcb(HANDLE handle, DCB& dcb) {
  dcb = DCB{};
  dcb.DCBlength = sizeof(DCB);
  return ::GetCommState(handle, &dcb) != 0;
}

}  // namespace

Win32SerialPort::Win32SerialPort(HANDLE handle) : handle_(handle) {
  // A failure here shows again, and is reported, when the link asks for the same mask.
  ::SetCommMask(handle_, EV_RXCHAR);
}

Win32SerialPort::~Win32SerialPort() {
  ::CloseHandle(handle_);
}

bool Win32SerialPort::GetLineSettings(LineSettings& settings) {
  DCB dcb;
  if (!ReadDcb(handle_, dcb)) {
    return false;
  }
  settings = LineSettingsFromDcb(dcb);
  return true;
}

bool Win32SerialPort::SetLineSettings(const LineSettings& settings) {
  DCB current;
  if (!ReadDcb(handle_, current)) {
    // Start from nothing as the link does when the state cannot be read; binary mode is all Windows knows.
    current = DCB{};
    current.fBinary = 1;
  }
  DCB wanted = ApplyLineSettings(settings, current);
  if (::SetCommState(handle_, &wanted) == 0) {
    return false;
  }
  DCB actual;
  return ReadDcb(handle_, actual) && SettingsTook(wanted, actual);
}

bool Win32SerialPort::SetTimeouts(const Timeouts& timeouts) {
  COMMTIMEOUTS comm{.ReadIntervalTimeout = timeouts.read_interval_ms,
                    .ReadTotalTimeoutMultiplier = timeouts.read_total_multiplier_ms,
                    .ReadTotalTimeoutConstant = timeouts.read_total_constant_ms,
                    .WriteTotalTimeoutMultiplier = timeouts.write_total_multiplier_ms,
                    .WriteTotalTimeoutConstant = timeouts.write_total_constant_ms};
  if (::SetCommTimeouts(handle_, &comm) == 0) {
    return false;
  }
  timeouts_ = timeouts;
  applied_write_bound_ms_.reset();
  return true;
}

bool Win32SerialPort::WatchForInput() {
  return ::SetCommMask(handle_, EV_RXCHAR) != 0;
}

bool Win32SerialPort::DiscardInput() {
  return ::PurgeComm(handle_, PURGE_RXABORT | PURGE_RXCLEAR) != 0;
}

bool Win32SerialPort::DiscardOutput() {
  // Drivers drop what their output queue holds at once, the frame just written included; once the queue has
  // emptied, clearing it has nothing left to do but could still take back what a pseudo-terminal under wine
  // has handed on and the other end has not read yet.
  return DrainOutput(kDiscardDrainLimit) || ::PurgeComm(handle_, PURGE_TXABORT | PURGE_TXCLEAR) != 0;
}

bool Win32SerialPort::DrainOutput(std::chrono::milliseconds limit) {
  const auto give_up = std::chrono::steady_clock::now() + limit;
  for (;;) {
    DWORD errors = 0;
    COMSTAT status{};
    if (::ClearCommError(handle_, &errors, &status) == 0) {
      return false;
    }
    if (status.cbOutQue == 0) {
      return true;
    }
    if (std::chrono::steady_clock::now() >= give_up) {
      return false;
    }
    ::Sleep(1);
  }
}

bool Win32SerialPort::Drain() {
  return ::FlushFileBuffers(handle_) != 0;
}

IoResult Win32SerialPort::Read(std::span<std::uint8_t> buffer) {
  {
    const std::lock_guard lock(cancel_mutex_);
    if (cancel_pending_) {
      cancel_pending_ = false;
      return {.ok = false, .count = 0, .error = IoError::Cancelled};
    }
    if (buffer.empty()) {
      return {.ok = true, .count = 0, .error = IoError::None};
    }
    // Without this handle the read cannot be woken early; it still ends at its time-out.
    reading_thread_ = ::OpenThread(THREAD_TERMINATE, FALSE, ::GetCurrentThreadId());
  }
  DWORD got = 0;
  const DWORD wanted =
      static_cast<DWORD>(std::min<std::size_t>(buffer.size(), std::numeric_limits<DWORD>::max()));
  const bool read = ::ReadFile(handle_, buffer.data(), wanted, &got, nullptr) != 0;
  const DWORD error_code = read ? ERROR_SUCCESS : ::GetLastError();
  {
    const std::lock_guard lock(cancel_mutex_);
    if (reading_thread_ != nullptr) {
      ::CloseHandle(reading_thread_);
      reading_thread_ = nullptr;
    }
    if (cancel_pending_) {
      cancel_pending_ = false;
      return {.ok = false, .count = got, .error = IoError::Cancelled};
    }
  }
  if (!read) {
    return {.ok = false, .count = got, .error = TransferError(error_code)};
  }
  return {.ok = true, .count = got, .error = IoError::None};
}

IoResult Win32SerialPort::Write(std::span<const std::uint8_t> data, std::chrono::milliseconds wait) {
  if (data.empty()) {
    return {.ok = true, .count = 0, .error = IoError::None};
  }
  const DWORD length =
      static_cast<DWORD>(std::min<std::size_t>(data.size(), std::numeric_limits<DWORD>::max()));
  // The port's own write time-out for this length, or the caller's wait when that comes first.
  const WriteLimits limits = WriteLimitsFor(timeouts_, length, wait);
  const std::uint64_t limit =
      std::min<std::uint64_t>(static_cast<std::uint64_t>(limits.limit.count()), MAXDWORD - 1);
  if (!ApplyWriteBound(static_cast<std::uint32_t>(limit))) {
    return {.ok = false, .count = 0, .error = IoError::Failed};
  }
  DWORD sent = 0;
  if (::WriteFile(handle_, data.data(), length, &sent, nullptr) == 0) {
    return {.ok = false, .count = sent, .error = TransferError(::GetLastError())};
  }
  const IoResult outcome = WriteOutcome(limits, length, sent);
  if (outcome.error == IoError::TimedOut) {
    // Abandoned: what the driver still holds of it must not go out later, in the middle of what follows.
    ::PurgeComm(handle_, PURGE_TXABORT | PURGE_TXCLEAR);
  }
  return outcome;
}

void Win32SerialPort::CancelRead() {
  const std::lock_guard lock(cancel_mutex_);
  cancel_pending_ = true;
  if (reading_thread_ != nullptr) {
    ::CancelSynchronousIo(reading_thread_);
  }
}

bool Win32SerialPort::ApplyWriteBound(std::uint32_t total_ms) {
  if (applied_write_bound_ms_ == total_ms) {
    return true;
  }
  COMMTIMEOUTS comm{.ReadIntervalTimeout = timeouts_.read_interval_ms,
                    .ReadTotalTimeoutMultiplier = timeouts_.read_total_multiplier_ms,
                    .ReadTotalTimeoutConstant = timeouts_.read_total_constant_ms,
                    .WriteTotalTimeoutMultiplier = 0,
                    .WriteTotalTimeoutConstant = total_ms};
  if (::SetCommTimeouts(handle_, &comm) == 0) {
    return false;
  }
  applied_write_bound_ms_ = total_ms;
  return true;
}

}  // namespace tolvarine::platform::windows
