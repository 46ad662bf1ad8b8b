#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>

#include "platform/serial_port.h"

namespace tolvarine::platform::windows {

// An open comm port behind the serial port interface, on a handle without FILE_FLAG_OVERLAPPED. Every read
// ends by the comm time-outs (SetTimeouts), every write by the write time-outs capped at the wait the caller
// allows, so nothing blocks without limit. CancelRead wakes a read blocked in ReadFile on another thread with
// CancelSynchronousIo; when that finds nothing to cancel (the reader has not entered ReadFile yet, or the
// system cannot cancel it: wine 8 cannot, for a comm port) the read still ends at its time-out and then
// reports the cancel. With the link's time-outs that is at most n + 1 ms for n bytes.
// Reads and writes may run on two threads at once; the other calls, and destruction, belong to one thread
// while no read is in progress. Windows runs the synchronous calls on one handle one after the other, so a
// write waits for a read in progress to end: the link's reads are short, and the debug trace writes nothing
// while its reader runs.
class Win32SerialPort final : public SerialPort {
 public:
  // How long DiscardOutput first lets written output leave: the link's write time-out, as on Linux. The last
  // frame before a close ("/q", the restart pair) is the box's; only what cannot leave in that time is
  // discarded.
  static constexpr std::chrono::milliseconds kDiscardDrainLimit{500};

  // Takes the handle, and has it watch for received characters at once, so that reading never depends on
  // WatchForInput having been called.
  explicit Win32SerialPort(HANDLE handle);
  ~Win32SerialPort() override;
  Win32SerialPort(const Win32SerialPort&) = delete;
  Win32SerialPort& operator=(const Win32SerialPort&) = delete;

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
  // Waits, at most `limit`, until the driver's output queue is empty; whether it emptied.
  bool DrainOutput(std::chrono::milliseconds limit);
  // Sets the write time-outs that bound one write (0 for none), unless they are in force already.
  bool ApplyWriteBound(std::uint32_t total_ms);

  HANDLE handle_;
  Timeouts timeouts_;
  // The write time-out in force in the driver, when it is one that ApplyWriteBound set.
  std::optional<std::uint32_t> applied_write_bound_ms_;

  std::mutex cancel_mutex_;
  bool cancel_pending_ = false;
  HANDLE reading_thread_ = nullptr;  // the thread inside ReadFile, with the right to cancel its I/O
};

}  // namespace tolvarine::platform::windows
