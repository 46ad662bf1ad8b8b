#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/serial_port.h"
#include "sim/port_endpoint.h"
#include "sim/virtual_clock.h"

namespace tolvarine::sim {

// An open port of the simulated machine, on virtual time. Reads end by the comm-port time-outs (n bytes, or
// multiplier * n + constant ms, or more than the interval between two bytes) and move the clock to the
// instant they end; a write of k bytes takes k byte times and hands the bytes to the box with their instants.
// The box's bytes reach the port only at the port's current line rate and format.
class VirtualSerialPort final : public platform::SerialPort {
 public:
  VirtualSerialPort(std::shared_ptr<PortEndpoint> endpoint, VirtualClock& clock);
  ~VirtualSerialPort() override;
  VirtualSerialPort(const VirtualSerialPort&) = delete;
  VirtualSerialPort& operator=(const VirtualSerialPort&) = delete;

  bool GetLineSettings(platform::LineSettings& settings) override;
  bool SetLineSettings(const platform::LineSettings& settings) override;
  bool SetTimeouts(const platform::Timeouts& timeouts) override;
  bool WatchForInput() override;
  bool DiscardInput() override;
  bool DiscardOutput() override;
  bool Drain() override;
  platform::IoResult Read(std::span<std::uint8_t> buffer) override;
  platform::IoResult Write(std::span<const std::uint8_t> data, std::chrono::milliseconds wait) override;
  void CancelRead() override;

 private:
  // With the endpoint's mutex held: whether this port still leads to a plugged-in device.
  [[nodiscard]] bool Alive() const;
  platform::IoResult Deliver(std::span<const std::uint8_t> data, std::size_t count,
                             std::chrono::milliseconds wait);

  std::shared_ptr<PortEndpoint> endpoint_;
  VirtualClock& clock_;
  std::uint64_t generation_;
  std::atomic<bool> cancel_requested_{false};
};

}  // namespace tolvarine::sim
