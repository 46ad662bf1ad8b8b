#pragma once

#include <chrono>
#include <cstdint>

#include "platform/posix/low_latency.h"
#include "platform/posix/unique_fd.h"
#include "platform/serial_port.h"

namespace tolvarine::platform::posix {

// An open terminal device behind the serial port interface. The descriptor is non-blocking and in raw mode
// (PosixSerialDriver prepares it); reads and writes wait with ppoll, so the comm-port time-outs hold to a
// fraction of a millisecond. Reads and writes may run on two threads at once (the debug trace reads while
// the user-interface thread writes); CancelRead may come from any thread. The other calls, and destruction,
// belong to one thread while no read is in progress.
class PosixSerialPort final : public SerialPort {
 public:
  // How long Drain waits for the output queue to empty before it gives up.
  static constexpr std::chrono::milliseconds kDrainLimit{1000};
  // How long DiscardOutput lets written output leave before it discards the rest: the link's write time-out.
  static constexpr std::chrono::milliseconds kDiscardDrainLimit{500};

  // Takes both descriptors. Without a cancel descriptor (its creation failed) every read fails with
  // IoError::NoWaitEvent, as nothing could wake it. `serial_flags_before`: the driver's flags to put back
  // on close, when opening changed them.
  PosixSerialPort(UniqueFd fd, UniqueFd cancel_fd, std::optional<SerialFlags> serial_flags_before = {});
  ~PosixSerialPort() override;
  PosixSerialPort(const PosixSerialPort&) = delete;
  PosixSerialPort& operator=(const PosixSerialPort&) = delete;

  bool GetLineSettings(LineSettings& settings) override;
  bool SetLineSettings(const LineSettings& settings) override;
  bool SetTimeouts(const Timeouts& timeouts) override;
  bool WatchForInput() override;
  bool DiscardInput() override;
  bool DiscardOutput() override;
  bool Drain() override;
  IoResult Read(std::span<std::uint8_t> buffer) override;
  IoResult Write(std::span<const std::uint8_t> data, std::chrono::milliseconds wait) override;
  void CancelRead() override;

 private:
  // Waits, at most `limit`, until the driver holds no more output; true when it emptied.
  bool DrainOutput(std::chrono::milliseconds limit);
  // Consumes a pending CancelRead; true when there was one.
  bool TakeCancel();

  UniqueFd fd_;
  UniqueFd cancel_fd_;
  std::optional<SerialFlags> serial_flags_before_;
  Timeouts timeouts_;
};

}  // namespace tolvarine::platform::posix
