#pragma once

#include <memory>

#include "app/blocking_call_thread.h"
#include "app/keep_alive.h"
#include "platform/serial_port.h"

namespace tolvarine {

// A serial port for a program with windows. A read, write or flush on the user-interface thread can block
// for hundreds of milliseconds (a read waits for its whole time-out when the box is silent); it is made on a
// thread of the port's own while the user-interface thread keeps its windows alive, and ends exactly as it
// would have on the calling thread. Calls from other threads (the trace reader) go straight to the port.
class KeepAliveSerialPort final : public platform::SerialPort {
 public:
  KeepAliveSerialPort(std::unique_ptr<platform::SerialPort> port, KeepAlive& keep_alive)
      : port_(std::move(port)), keep_alive_(keep_alive) {}

  bool GetLineSettings(platform::LineSettings& settings) override { return port_->GetLineSettings(settings); }
  bool SetLineSettings(const platform::LineSettings& settings) override {
    return port_->SetLineSettings(settings);
  }
  bool SetTimeouts(const platform::Timeouts& timeouts) override { return port_->SetTimeouts(timeouts); }
  bool SetEventMask(std::uint32_t mask) override { return port_->SetEventMask(mask); }
  bool Purge(std::uint32_t flags) override { return port_->Purge(flags); }
  bool Flush() override;
  platform::IoResult Read(std::span<std::uint8_t> buffer) override;
  platform::IoResult Write(std::span<const std::uint8_t> data, std::chrono::milliseconds wait) override;
  void CancelRead() override { port_->CancelRead(); }

 private:
  template <typename Result, typename Call>
  Result WhileAlive(Call call);

  std::unique_ptr<platform::SerialPort> port_;
  KeepAlive& keep_alive_;
  // After the port: ends, and stops using the port, before the port closes.
  BlockingCallThread blocking_calls_;
};

// Opens ports through another driver and hands them out as KeepAliveSerialPorts.
class KeepAliveSerialDriver final : public platform::SerialDriver {
 public:
  KeepAliveSerialDriver(platform::SerialDriver& driver, KeepAlive& keep_alive)
      : driver_(driver), keep_alive_(keep_alive) {}

  [[nodiscard]] std::optional<std::string> DevicePath(std::string_view port_name) const override {
    return driver_.DevicePath(port_name);
  }
  platform::OpenResult Open(const std::string& device_path) override;

 private:
  platform::SerialDriver& driver_;
  KeepAlive& keep_alive_;
};

}  // namespace tolvarine
