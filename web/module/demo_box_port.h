#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/serial_port.h"
#include "sim/box.h"

namespace tolvarine::web {

// The simulated box of the demo page, in the module, on the page's real clock: what the program writes
// reaches the box with the instants the bytes take on the wire at the port's rate, and a read waits on the
// page until the box's answer has arrived or the time-outs end it, as on a real port. A byte the box sends at
// a rate the port is not set to is lost.
class DemoBox {
 public:
  explicit DemoBox(platform::Clock& clock);

  [[nodiscard]] sim::Box& Model() { return box_; }
  [[nodiscard]] platform::Clock& PageClock() { return clock_; }
  // The box's time now.
  [[nodiscard]] sim::SimTime Now();
  // Pulled out: every operation of the open port fails, and the port is gone.
  void PullOut();
  [[nodiscard]] bool Present() const { return present_; }

 private:
  platform::Clock& clock_;
  sim::SimTime start_;
  sim::Box box_;
  bool present_ = true;
};

class DemoBoxPort final : public platform::SerialPort {
 public:
  explicit DemoBoxPort(DemoBox& box) : box_(box) {}

  bool GetLineSettings(platform::LineSettings& settings) override;
  bool SetLineSettings(const platform::LineSettings& settings) override;
  bool SetTimeouts(const platform::Timeouts& timeouts) override;
  bool WatchForInput() override { return box_.Present(); }
  bool DiscardInput() override;
  // A write returns once its bytes are on the wire: nothing is left to drop or wait for.
  bool DiscardOutput() override { return box_.Present(); }
  bool Drain() override { return box_.Present(); }
  platform::IoResult Read(std::span<std::uint8_t> buffer) override;
  platform::IoResult Write(std::span<const std::uint8_t> data, std::chrono::milliseconds wait) override;
  void CancelRead() override { cancel_requested_ = true; }

 private:
  // Moves what has reached the port by now into its input queue.
  void TakeArrivedBytes();
  void WaitUntil(sim::SimTime instant);

  DemoBox& box_;
  platform::LineSettings line_{.baud_rate = 115'200, .byte_size = 8};
  platform::Timeouts timeouts_;
  std::deque<std::uint8_t> received_;
  bool cancel_requested_ = false;
};

// Opens the demo box's one port.
class DemoBoxDriver final : public platform::SerialDriver {
 public:
  static constexpr const char* kPortName = "DEMO";

  explicit DemoBoxDriver(DemoBox& box) : box_(box) {}

  [[nodiscard]] std::optional<std::string> DevicePath(std::string_view port_name) const override {
    return std::string(port_name);
  }
  platform::OpenResult Open(const std::string& device_path) override;

 private:
  DemoBox& box_;
};

}  // namespace tolvarine::web
