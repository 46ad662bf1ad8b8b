#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/port_problem.h"

namespace tolvarine::platform {

enum class Parity : std::uint8_t { None, Odd, Even, Mark, Space };
enum class StopBits : std::uint8_t { One, OnePointFive, Two };

// The line settings of an open port. The program changes only the rate, byte size, parity and stop bits;
// everything else (hardware flow control) is read and written back as it was.
struct LineSettings {
  std::uint32_t baud_rate = 0;
  std::uint8_t byte_size = 0;
  Parity parity = Parity::None;
  StopBits stop_bits = StopBits::One;
  bool rts_cts_flow_control = false;
};

// Time-outs in milliseconds, with the comm-port meaning the link layer was designed for: a read of n bytes
// ends after read_total_multiplier_ms * n + read_total_constant_ms, or as soon as more than read_interval_ms
// pass between two received bytes, or when n bytes have arrived.
struct Timeouts {
  std::uint32_t read_interval_ms = 0;
  std::uint32_t read_total_multiplier_ms = 0;
  std::uint32_t read_total_constant_ms = 0;
  std::uint32_t write_total_multiplier_ms = 0;
  std::uint32_t write_total_constant_ms = 0;

  friend bool operator==(const Timeouts&, const Timeouts&) = default;
};

enum class IoError : std::uint8_t {
  None,
  NoWaitEvent,   // the wait for the operation could not be set up; nothing was transferred
  Failed,        // the operation reported an error
  TimedOut,      // a write did not finish in the time allowed; its unsent rest was discarded
  Disconnected,  // the device went away (hang-up)
  Cancelled,     // CancelRead ended the read
};

struct IoResult {
  bool ok = false;
  std::size_t count = 0;  // bytes transferred, also on failure when some were
  IoError error = IoError::None;
};

// One open serial port. Destroying it closes the port.
class SerialPort {
 public:
  virtual ~SerialPort() = default;

  virtual bool GetLineSettings(LineSettings& settings) = 0;
  virtual bool SetLineSettings(const LineSettings& settings) = 0;
  virtual bool SetTimeouts(const Timeouts& timeouts) = 0;
  // Has the port watch for received bytes, as the link asks once it is configured; false when the system
  // refused it (or the port is gone).
  virtual bool WatchForInput() = 0;
  // Drops what was received and not read yet; a read the system still holds for the port ends with it.
  virtual bool DiscardInput() = 0;
  // Drops what was written and has not left yet; a write the system still holds for the port ends with it.
  // What leaves within the link's write time-out is let go first: the last frame before a close is the box's.
  virtual bool DiscardOutput() = 0;
  // Waits until what was written has left the port (bounded by the implementation).
  virtual bool Drain() = 0;

  // One read of at most buffer.size() bytes, ended by the time-outs; zero bytes is a successful read.
  virtual IoResult Read(std::span<std::uint8_t> buffer) = 0;
  // One write, awaited at most `wait`. A write still pending then is abandoned and its unsent rest discarded.
  virtual IoResult Write(std::span<const std::uint8_t> data, std::chrono::milliseconds wait) = 0;

  // Callable from any thread: ends the read in progress at once with IoError::Cancelled, or the next read
  // when none is in progress.
  virtual void CancelRead() = 0;
};

enum class OpenError : std::uint8_t {
  None,
  NotFound,        // no such port
  Busy,            // held by another program
  AccessDenied,    // no permission
  NotASerialPort,  // exists but is not a serial device
  NameTooLong,     // the port name gives no device path the system accepts
  Failed,          // any other failure
};

// The OpenError the link acts on for a problem.
[[nodiscard]] constexpr OpenError OpenErrorOf(PortProblemKind kind) {
  switch (kind) {
    case PortProblemKind::None:
      return OpenError::None;
    case PortProblemKind::Absent:
      return OpenError::NotFound;
    case PortProblemKind::NotASerialPort:
      return OpenError::NotASerialPort;
    case PortProblemKind::NoPermission:
      return OpenError::AccessDenied;
    case PortProblemKind::Busy:
      return OpenError::Busy;
    case PortProblemKind::DriverError:
      return OpenError::Failed;
    case PortProblemKind::BusyOrDriverError:
      return OpenError::Busy;
  }
  return OpenError::Failed;
}

struct OpenResult {
  std::unique_ptr<SerialPort> port;  // null on failure
  OpenError error = OpenError::None;
  PortProblem problem;  // why it failed, as far as the system tells; no problem on success
};

// A program's claim on a port for the whole of a command, which other programs that honour such claims
// (serial tools' lock files) keep off. Destroying it gives the port up.
class PortClaim {
 public:
  virtual ~PortClaim() = default;
};

struct ClaimResult {
  std::unique_ptr<PortClaim> claim;  // null when another program has claimed the port
  PortProblem problem;               // then Busy, naming the claimant
};

// Opens ports by device path, exclusively (no sharing with other programs or other openers).
class SerialDriver {
 public:
  virtual ~SerialDriver() = default;

  // The device path that opens a port name, or nullopt when the platform's naming rules refuse the name.
  [[nodiscard]] virtual std::optional<std::string> DevicePath(std::string_view port_name) const = 0;
  virtual OpenResult Open(const std::string& device_path) = 0;

  // Claims the port before its first open, for as long as the claim lives. A system without such claims, or
  // a port whose claim cannot be recorded anywhere, gets an empty claim: the exclusive open still guards it.
  virtual ClaimResult Claim(const std::string& /*device_path*/) {
    return {.claim = std::make_unique<PortClaim>(), .problem = {}};
  }
  // Other programs that have the port open without having claimed it (Busy, naming them), as far as this
  // user may see; no problem when none is seen.
  virtual PortProblem UnclaimedHolders(const std::string& /*device_path*/) { return {}; }
};

}  // namespace tolvarine::platform
