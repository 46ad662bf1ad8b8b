#include "sim/virtual_serial_port.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/write_limits.h"

namespace tolvarine::sim {

using platform::IoError;
using platform::IoResult;

namespace {

// A read without a total time-out would wait for ever on a silent line; the simulation stops waiting here.
constexpr SimTime kLongestWait = std::chrono::hours{1};

}  // namespace

VirtualSerialPort::VirtualSerialPort(std::shared_ptr<PortEndpoint> endpoint, VirtualClock& clock)
    : endpoint_(std::move(endpoint)), clock_(clock), generation_(endpoint_->generation) {}

VirtualSerialPort::~VirtualSerialPort() {
  const std::lock_guard lock(endpoint_->mutex);
  if (Alive()) {
    endpoint_->open = false;
  }
}

bool VirtualSerialPort::Alive() const {
  return endpoint_->present && endpoint_->generation == generation_;
}

bool VirtualSerialPort::GetLineSettings(platform::LineSettings& settings) {
  const std::lock_guard lock(endpoint_->mutex);
  if (!Alive() || endpoint_->faults.get_settings_fails) {
    return false;
  }
  settings = endpoint_->line;
  return true;
}

bool VirtualSerialPort::SetLineSettings(const platform::LineSettings& settings) {
  const std::lock_guard lock(endpoint_->mutex);
  if (!Alive() || endpoint_->faults.set_settings_fails || settings.baud_rate == 0) {
    return false;
  }
  // Bytes that arrived before the change were received at the old settings.
  endpoint_->TakeArrivedBytes(clock_.Now());
  endpoint_->line = settings;
  return true;
}

bool VirtualSerialPort::SetTimeouts(const platform::Timeouts& timeouts) {
  const std::lock_guard lock(endpoint_->mutex);
  if (!Alive() || endpoint_->faults.set_timeouts_fails) {
    return false;
  }
  endpoint_->timeouts = timeouts;
  return true;
}

bool VirtualSerialPort::WatchForInput() {
  const std::lock_guard lock(endpoint_->mutex);
  if (!Alive() || endpoint_->faults.watch_for_input_fails) {
    return false;
  }
  endpoint_->watching_for_input = true;
  return true;
}

bool VirtualSerialPort::DiscardInput() {
  const std::lock_guard lock(endpoint_->mutex);
  if (!Alive()) {
    return false;
  }
  endpoint_->TakeArrivedBytes(clock_.Now());
  endpoint_->received.clear();
  return true;
}

// A write here lasts until its last byte is on the line, so nothing is ever left to drop or wait for.
bool VirtualSerialPort::DiscardOutput() {
  const std::lock_guard lock(endpoint_->mutex);
  return Alive();
}

bool VirtualSerialPort::Drain() {
  const std::lock_guard lock(endpoint_->mutex);
  return Alive();
}

IoResult VirtualSerialPort::Read(std::span<std::uint8_t> buffer) {
  const std::lock_guard lock(endpoint_->mutex);
  PortEndpoint& port = *endpoint_;
  if (!Alive()) {
    return {false, 0, IoError::Disconnected};
  }
  const std::size_t read_number = ++port.read_count;
  if (port.faults.read) {
    const IoError error = port.faults.read(read_number);
    if (error != IoError::None) {
      return {false, 0, error};
    }
  }
  if (cancel_requested_.exchange(false)) {
    return {false, 0, IoError::Cancelled};
  }

  const SimTime start = clock_.Now();
  port.TakeArrivedBytes(start);
  const std::size_t wanted = buffer.size();
  const platform::Timeouts& t = port.timeouts;
  const bool has_total = t.read_total_multiplier_ms != 0 || t.read_total_constant_ms != 0;
  const SimTime deadline =
      start + (has_total ? SimTime(std::chrono::milliseconds(
                               std::uint64_t{t.read_total_multiplier_ms} * wanted + t.read_total_constant_ms))
                         : kLongestWait);
  const SimTime interval = std::chrono::milliseconds(t.read_interval_ms);

  std::size_t count = 0;
  SimTime last_byte_at = start;
  while (count < wanted) {
    if (cancel_requested_.exchange(false)) {
      return {false, count, IoError::Cancelled};
    }
    if (!port.received.empty()) {
      const TimedByte byte = port.received.front();
      port.received.pop_front();
      buffer[count++] = byte.value;
      last_byte_at = std::max(byte.at, start);
      continue;
    }
    SimTime ends_at = deadline;
    if (count > 0 && t.read_interval_ms != 0) {
      ends_at = std::min(ends_at, last_byte_at + interval);
    }
    const std::optional<SimTime> next = port.box ? port.box->NextOutputAt() : std::nullopt;
    if (!next || *next > ends_at) {
      clock_.AdvanceTo(ends_at);
      break;
    }
    clock_.AdvanceTo(*next);
    port.TakeArrivedBytes(clock_.Now());
  }
  return {true, count, IoError::None};
}

IoResult VirtualSerialPort::Write(std::span<const std::uint8_t> data, std::chrono::milliseconds wait) {
  const std::lock_guard lock(endpoint_->mutex);
  PortEndpoint& port = *endpoint_;
  if (!Alive()) {
    return {false, 0, IoError::Disconnected};
  }
  const std::size_t write_number = ++port.write_count;
  const WriteFaultPlan plan = port.faults.write ? port.faults.write(write_number, data) : WriteFaultPlan{};
  const SimTime start = clock_.Now();
  WriteRecord record{start, port.line.baud_rate, {}, data.size(), IoError::None};
  IoResult result;
  switch (plan.fault) {
    case WriteFault::NoWaitEvent:
      result = {false, 0, IoError::NoWaitEvent};
      break;
    case WriteFault::Fails:
      result = {false, 0, IoError::Failed};
      break;
    case WriteFault::NeverCompletes:
      clock_.AdvanceTo(start + wait);
      result = {false, 0, IoError::TimedOut};
      break;
    case WriteFault::Stalls: {
      const platform::WriteLimits limits = platform::WriteLimitsFor(port.timeouts, data.size(), wait);
      clock_.AdvanceTo(start + SimTime(limits.limit));
      result = platform::WriteOutcome(limits, data.size(), 0);
      break;
    }
    case WriteFault::Short:
      result = Deliver(data, std::min(plan.short_count, data.size()), wait);
      break;
    case WriteFault::None:
      result = Deliver(data, data.size(), wait);
      break;
  }
  record.sent.assign(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(result.count));
  record.error = result.error;
  port.write_log.push_back(std::move(record));
  return result;
}

IoResult VirtualSerialPort::Deliver(std::span<const std::uint8_t> data, std::size_t count,
                                    std::chrono::milliseconds wait) {
  PortEndpoint& port = *endpoint_;
  const SimTime start = clock_.Now();
  port.TakeArrivedBytes(start);
  const SimTime byte_time = ByteTime(port.line.baud_rate);
  // The line takes `count` of the bytes; what of them does not fit before the write's limit is never sent.
  const platform::WriteLimits limits = platform::WriteLimitsFor(port.timeouts, data.size(), wait);
  const auto fits = static_cast<std::size_t>(SimTime(limits.limit) / byte_time);
  const bool cut_off = count > fits;
  const std::size_t sent = std::min(count, fits);
  if (port.box && sent > 0) {
    port.box->Receive(start + byte_time, port.LineRate(), data.first(sent));
  }
  clock_.AdvanceTo(cut_off ? start + SimTime(limits.limit)
                           : start + byte_time * static_cast<SimTime::rep>(sent));
  return platform::WriteOutcome(limits, count, sent);
}

void VirtualSerialPort::CancelRead() {
  cancel_requested_.store(true);
}

}  // namespace tolvarine::sim
