#include "web/module/demo_box_port.h"

#include <algorithm>
#include <chrono>

#include "platform/write_limits.h"
#include "sim/sim_time.h"

// The page's clock in microseconds, as finely as the browser tells the time: the box's instants are not
// rounded to whole milliseconds, which would make every wait on them up to a millisecond late.
__attribute__((import_module("tolvarine"), import_name("microseconds"))) double tolvarine_page_microseconds();

namespace tolvarine::web {

using sim::SimTime;

namespace {

SimTime PageTime() {
  return SimTime(static_cast<SimTime::rep>(tolvarine_page_microseconds()));
}

}  // namespace

DemoBox::DemoBox(platform::Clock& clock) : clock_(clock), start_(PageTime()) {}

SimTime DemoBox::Now() {
  const SimTime now = PageTime() - start_;
  box_.AdvanceTo(now);
  return now;
}

void DemoBox::PullOut() {
  if (present_) {
    present_ = false;
    box_.PowerOff(Now());
  }
}

bool DemoBoxPort::GetLineSettings(platform::LineSettings& settings) {
  settings = line_;
  return box_.Present();
}

bool DemoBoxPort::SetLineSettings(const platform::LineSettings& settings) {
  TakeArrivedBytes();
  line_ = settings;
  return box_.Present();
}

bool DemoBoxPort::SetTimeouts(const platform::Timeouts& timeouts) {
  timeouts_ = timeouts;
  return box_.Present();
}

bool DemoBoxPort::DiscardInput() {
  TakeArrivedBytes();
  received_.clear();
  return box_.Present();
}

void DemoBoxPort::TakeArrivedBytes() {
  for (const sim::TimedByte& byte : box_.Model().TakeOutputUntil(box_.Now())) {
    if (byte.baud == line_.baud_rate) {
      received_.push_back(byte.value);
    }
  }
}

void DemoBoxPort::WaitUntil(SimTime instant) {
  const SimTime now = box_.Now();
  if (instant > now) {
    // Whole milliseconds, at least one: the page's timers are no finer.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(instant - now);
    box_.PageClock().Sleep(std::max(ms, std::chrono::milliseconds(1)));
  }
}

platform::IoResult DemoBoxPort::Read(std::span<std::uint8_t> buffer) {
  using platform::IoError;
  if (cancel_requested_) {
    cancel_requested_ = false;
    return {false, 0, IoError::Cancelled};
  }
  if (!box_.Present()) {
    return {false, 0, IoError::Disconnected};
  }
  const SimTime start = box_.Now();
  const std::size_t wanted = buffer.size();
  const bool has_total = timeouts_.read_total_multiplier_ms != 0 || timeouts_.read_total_constant_ms != 0;
  const SimTime deadline =
      has_total
          ? start +
                SimTime(std::chrono::milliseconds(std::uint64_t{timeouts_.read_total_multiplier_ms} * wanted +
                                                  timeouts_.read_total_constant_ms))
          : SimTime::max();
  const SimTime interval = std::chrono::milliseconds(timeouts_.read_interval_ms);
  std::size_t count = 0;
  SimTime last_byte_at = start;
  while (count < wanted) {
    TakeArrivedBytes();
    if (!received_.empty()) {
      while (!received_.empty() && count < wanted) {
        buffer[count++] = received_.front();
        received_.pop_front();
      }
      last_byte_at = box_.Now();
      continue;
    }
    if (cancel_requested_) {
      cancel_requested_ = false;
      return {false, count, IoError::Cancelled};
    }
    if (!box_.Present()) {
      return {false, count, IoError::Disconnected};
    }
    SimTime ends_at = deadline;
    if (count > 0 && timeouts_.read_interval_ms != 0) {
      ends_at = std::min(ends_at, last_byte_at + interval);
    }
    const SimTime now = box_.Now();
    if (now >= ends_at) {
      break;
    }
    const std::optional<SimTime> next = box_.Model().NextOutputAt();
    WaitUntil(next && *next < ends_at ? *next : ends_at);
  }
  return {true, count, IoError::None};
}

platform::IoResult DemoBoxPort::Write(std::span<const std::uint8_t> data, std::chrono::milliseconds wait) {
  if (!box_.Present()) {
    return {false, 0, platform::IoError::Disconnected};
  }
  TakeArrivedBytes();
  const SimTime start = box_.Now();
  const SimTime byte_time = sim::ByteTime(line_.baud_rate);
  // What does not fit on the wire before the write's limit is never sent.
  const platform::WriteLimits limits = platform::WriteLimitsFor(timeouts_, data.size(), wait);
  const auto fits = static_cast<std::size_t>(SimTime(limits.limit) / byte_time);
  const std::size_t sent = std::min(data.size(), fits);
  if (sent > 0) {
    box_.Model().Receive(start + byte_time, line_.baud_rate, data.first(sent));
  }
  // The call returns once the bytes are on the wire, as the box's instants may not go back.
  WaitUntil(sent < data.size() ? start + SimTime(limits.limit)
                               : start + byte_time * static_cast<SimTime::rep>(sent));
  return platform::WriteOutcome(limits, data.size(), sent);
}

platform::OpenResult DemoBoxDriver::Open(const std::string& device_path) {
  if (device_path != kPortName || !box_.Present()) {
    return {.port = nullptr, .error = platform::OpenError::NotFound, .problem = {}};
  }
  return {.port = std::make_unique<DemoBoxPort>(box_), .error = platform::OpenError::None, .problem = {}};
}

}  // namespace tolvarine::web
