#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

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

struct OpenResult {
  std::unique_ptr<SerialPort> port;  // null on failure
  OpenError error = OpenError::None;
  std::string hint;  // what the user can do about it, empty when there is nothing to say
};

// Opens ports by device path, exclusively (no sharing with other programs or other openers).
class SerialDriver {
 public:
  virtual ~SerialDriver() = default;

  // The device path that opens a port name, or nullopt when the platform's naming rules refuse the name.
  [[nodiscard]] virtual std::optional<std::string> DevicePath(std::string_view port_name) const = 0;
  virtual OpenResult Open(const std::string& device_path) = 0;
};

}  // namespace tolvarine::platform
