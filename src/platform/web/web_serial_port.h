#pragma once

#include "platform/serial_port.h"

namespace tolvarine::platform::web {

// A port of the page's Web Serial: reads keep the comm-port time-outs the link was designed for, a change of
// line rate closes and reopens the port, and a port that disappears fails every operation as Disconnected,
// as a pulled-out box does.
class WebSerialPort final : public SerialPort {
 public:
  WebSerialPort(int handle, std::uint32_t baud_rate);
  ~WebSerialPort() override;
  WebSerialPort(const WebSerialPort&) = delete;
  WebSerialPort& operator=(const WebSerialPort&) = delete;

  bool GetLineSettings(LineSettings& settings) override;
  bool SetLineSettings(const LineSettings& settings) override;
  bool SetTimeouts(const Timeouts& timeouts) override;
  // The page reads what arrives whatever is asked for.
  bool WatchForInput() override { return !gone_; }
  bool DiscardInput() override;
  // Each write has waited until the port took its bytes, or was abandoned: nothing is left to drop or wait
  // for.
  bool DiscardOutput() override { return !gone_; }
  bool Drain() override { return !gone_; }
  IoResult Read(std::span<std::uint8_t> buffer) override;
  IoResult Write(std::span<const std::uint8_t> data, std::chrono::milliseconds wait) override;
  void CancelRead() override;

 private:
  IoResult Outcome(std::uint32_t outcome);

  int handle_;
  LineSettings line_;
  Timeouts timeouts_;
  bool gone_ = false;
};

// Opens the page's Web Serial ports by name.
class WebSerialDriver final : public SerialDriver {
 public:
  [[nodiscard]] std::optional<std::string> DevicePath(std::string_view port_name) const override {
    return std::string(port_name);
  }
  OpenResult Open(const std::string& device_path) override;
};

}  // namespace tolvarine::platform::web
