#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "link/link_status.h"
#include "platform/serial_port.h"

namespace tolvarine {

class MessageLog;

// The one serial connection to the box: at most one open port, the name of the port the box was found on, and
// the code of the most recent link failure. Every operation reports into the message log.
class SerialLink {
 public:
  static constexpr std::uint32_t kApplicationBaudRate = 115'200;
  static constexpr std::uint32_t kBootLoaderBaudRate = 1'000'000;
  static constexpr std::chrono::milliseconds kWriteWait{500};
  // Reads end within n + 1 ms, or once more than 1 ms passes between two bytes: waiting for a reply is done
  // by repeating reads, never by one long blocking read.
  static constexpr platform::Timeouts kTimeouts{.read_interval_ms = 1,
                                                .read_total_multiplier_ms = 1,
                                                .read_total_constant_ms = 1,
                                                .write_total_multiplier_ms = 3,
                                                .write_total_constant_ms = 3};

  SerialLink(platform::SerialDriver& driver, MessageLog& log) : driver_(driver), log_(log) {}

  // Opens the named port unless a port is open already (then it keeps that one, whatever its name). The
  // first opening of a port claims it for this program (platform::PortClaim); the claim outlives the
  // closing, so a command keeps the port from its first opening to its end. A claim another program holds
  // fails the opening before anything is sent.
  bool OpenPort(std::string_view name);
  // Claims the remembered port without opening it, as a command does that waits for the user before its
  // first opening; the problem when another program has claimed it.
  platform::PortProblem ClaimDevicePort();
  // Gives up the claim of one port (a port the search found no box on) or of all (a command's end).
  void ReleaseClaim(std::string_view name);
  void ReleaseClaims();
  // Other programs that have the remembered port open without a claim, as far as the system tells.
  [[nodiscard]] platform::PortProblem UnclaimedHoldersOfDevicePort() const;
  // Sets rate, 8 data bits, no parity, one stop bit and the time-outs on the open port.
  bool ConfigurePort(std::uint32_t baud_rate);
  // Opens the remembered port (or reuses the open port) and prepares it for the application protocol.
  bool OpenDevicePort();
  // Sets the character-received event mask; the failure is reported and recorded here.
  bool SetCharReceivedMask();
  // Discards pending I/O and closes the port; harmless when none is open.
  void ClosePort();

  platform::IoResult ReadPort(std::span<std::uint8_t> buffer);
  // One write to the open port, awaited at most kWriteWait.
  platform::IoResult WritePort(std::span<const std::uint8_t> data);

  // Why the last OpenPort failed; not part of the message log.
  [[nodiscard]] platform::OpenError LastOpenError() const { return last_open_error_; }
  [[nodiscard]] const platform::PortProblem& LastOpenProblem() const { return last_open_problem_; }
  // The problems of the ports that would not open, or were found held, since ForgetProblems: one for each
  // port, the latest, in the order the ports first had one. Hosts show them in their own way.
  [[nodiscard]] const std::vector<platform::PortProblem>& Problems() const { return problems_; }
  void RecordProblem(platform::PortProblem problem);
  void ForgetProblems() { problems_.clear(); }
  void ForgetProblem(const std::string& port) {
    std::erase_if(problems_, [&port](const platform::PortProblem& known) { return known.port == port; });
  }

  // Throws away what has arrived and not been read; harmless when no port is open.
  void DiscardInput();
  // Waits until what was written has left; harmless when no port is open.
  void FlushOutput();

  [[nodiscard]] bool IsOpen() const { return port_ != nullptr; }
  // The open port for code that reads it on its own (the trace capture); null when none is open.
  [[nodiscard]] platform::SerialPort* OpenPortOrNull() const { return port_.get(); }

  // The port the box was last found on; empty until a search found it.
  [[nodiscard]] const std::string& PortName() const { return port_name_; }
  // Set by the device search, and only to a name that opened (and by tests and tools that know the port).
  void SetPortName(std::string name) { port_name_ = std::move(name); }

  [[nodiscard]] LinkStatus Status() const { return status_; }
  void RecordFailure(LinkStatus status) { status_ = status; }

 private:
  platform::SerialDriver& driver_;
  MessageLog& log_;
  [[nodiscard]] bool Claimed(const std::string& path);

  platform::OpenError last_open_error_ = platform::OpenError::None;
  platform::PortProblem last_open_problem_;
  std::vector<platform::PortProblem> problems_;
  std::map<std::string, std::unique_ptr<platform::PortClaim>, std::less<>> claims_;  // by device path
  std::unique_ptr<platform::SerialPort> port_;
  std::string port_name_;
  LinkStatus status_ = LinkStatus::None;
};

}  // namespace tolvarine
