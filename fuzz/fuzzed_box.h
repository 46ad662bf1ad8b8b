#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/serial_port.h"

namespace tolvarine::fuzz {

using Bytes = std::vector<std::uint8_t>;

// The box's side of the line, written by the fuzzer: every read takes a length byte, then that many bytes
// (fewer where the input ends); once the input is used up the box is silent. `fixed` may answer a frame the
// program wrote with bytes of its own (a plain acknowledgement), so that a target spends the input on the
// replies it is about.
class FuzzedReplies {
 public:
  using FixedReply = std::function<std::optional<Bytes>(std::span<const std::uint8_t> frame)>;

  explicit FuzzedReplies(std::span<const std::uint8_t> input, FixedReply fixed = {})
      : input_(input), fixed_(std::move(fixed)) {}

  void Written(std::span<const std::uint8_t> frame) {
    pending_.clear();
    if (fixed_) {
      pending_ = fixed_(frame).value_or(Bytes());
    }
  }

  std::size_t Read(std::span<std::uint8_t> buffer) {
    if (!pending_.empty()) {
      const std::size_t n = std::min(buffer.size(), pending_.size());
      std::copy_n(pending_.begin(), n, buffer.begin());
      pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));
      return n;
    }
    if (input_.empty()) {
      return 0;
    }
    const std::size_t wanted = std::min<std::size_t>(input_[0], buffer.size());
    input_ = input_.subspan(1);
    const std::size_t n = std::min(wanted, input_.size());
    std::copy_n(input_.begin(), n, buffer.begin());
    input_ = input_.subspan(n);
    return n;
  }

 private:
  std::span<const std::uint8_t> input_;
  FixedReply fixed_;
  Bytes pending_;
};

class FuzzedPort final : public platform::SerialPort {
 public:
  explicit FuzzedPort(FuzzedReplies& replies) : replies_(replies) {}

  bool GetLineSettings(platform::LineSettings& settings) override {
    settings = line_;
    return true;
  }
  bool SetLineSettings(const platform::LineSettings& settings) override {
    line_ = settings;
    return true;
  }
  bool SetTimeouts(const platform::Timeouts& /*timeouts*/) override { return true; }
  bool WatchForInput() override { return true; }
  bool DiscardInput() override { return true; }
  bool DiscardOutput() override { return true; }
  bool Drain() override { return true; }
  platform::IoResult Read(std::span<std::uint8_t> buffer) override {
    return {.ok = true, .count = replies_.Read(buffer), .error = platform::IoError::None};
  }
  platform::IoResult Write(std::span<const std::uint8_t> data, std::chrono::milliseconds /*wait*/) override {
    replies_.Written(data);
    return {.ok = true, .count = data.size(), .error = platform::IoError::None};
  }
  void CancelRead() override {}

 private:
  FuzzedReplies& replies_;
  platform::LineSettings line_;
};

// Opens every name as a port to the fuzzed box.
class FuzzedDriver final : public platform::SerialDriver {
 public:
  explicit FuzzedDriver(FuzzedReplies& replies) : replies_(replies) {}

  [[nodiscard]] std::optional<std::string> DevicePath(std::string_view port_name) const override {
    return std::string(port_name);
  }
  platform::OpenResult Open(const std::string& /*device_path*/) override {
    return {
        .port = std::make_unique<FuzzedPort>(replies_), .error = platform::OpenError::None, .problem = {}};
  }

 private:
  FuzzedReplies& replies_;
};

// Virtual time: sleeping only moves the tick count on.
class InstantClock final : public platform::Clock {
 public:
  void Sleep(std::chrono::milliseconds duration) override {
    ticks_ += static_cast<std::uint32_t>(duration.count());
  }
  std::uint32_t TickCount() override { return ++ticks_; }

 private:
  std::uint32_t ticks_ = 0;
};

}  // namespace tolvarine::fuzz
