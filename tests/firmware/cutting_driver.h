#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/serial_port.h"

namespace tolvarine::test_support {

// Passes every port operation through to another driver and runs `cut` right after the k-th write, counted
// over every port opened through it: the frame has reached the box, and whatever the cut does (the box
// hangs, the port vanishes) happens before the reply.
class CuttingDriver final : public platform::SerialDriver {
 public:
  explicit CuttingDriver(platform::SerialDriver& inner) : inner_(inner) {}

  void CutAfterWrite(std::size_t k, std::function<void()> cut) {
    cut_at_ = k;
    cut_ = std::move(cut);
  }
  [[nodiscard]] std::size_t Writes() const { return writes_; }

  [[nodiscard]] std::optional<std::string> DevicePath(std::string_view port_name) const override {
    return inner_.DevicePath(port_name);
  }
  platform::OpenResult Open(const std::string& device_path) override {
    platform::OpenResult opened = inner_.Open(device_path);
    if (opened.port) {
      opened.port = std::make_unique<Port>(*this, std::move(opened.port));
    }
    return opened;
  }

 private:
  class Port final : public platform::SerialPort {
   public:
    Port(CuttingDriver& driver, std::unique_ptr<platform::SerialPort> inner)
        : driver_(driver), inner_(std::move(inner)) {}

    bool GetLineSettings(platform::LineSettings& settings) override {
      return inner_->GetLineSettings(settings);
    }
    bool SetLineSettings(const platform::LineSettings& settings) override {
      return inner_->SetLineSettings(settings);
    }
    bool SetTimeouts(const platform::Timeouts& timeouts) override { return inner_->SetTimeouts(timeouts); }
    bool WatchForInput() override { return inner_->WatchForInput(); }
    bool DiscardInput() override { return inner_->DiscardInput(); }
    bool DiscardOutput() override { return inner_->DiscardOutput(); }
    bool Drain() override { return inner_->Drain(); }
    platform::IoResult Read(std::span<std::uint8_t> buffer) override { return inner_->Read(buffer); }
    platform::IoResult Write(std::span<const std::uint8_t> data, std::chrono::milliseconds wait) override {
      const platform::IoResult result = inner_->Write(data, wait);
      driver_.AfterWrite();
      return result;
    }
    void CancelRead() override { inner_->CancelRead(); }

   private:
    CuttingDriver& driver_;
    std::unique_ptr<platform::SerialPort> inner_;
  };

  void AfterWrite() {
    if (++writes_ == cut_at_ && cut_) {
      cut_();
    }
  }

  platform::SerialDriver& inner_;
  std::size_t writes_ = 0;
  std::size_t cut_at_ = 0;
  std::function<void()> cut_;
};

}  // namespace tolvarine::test_support
