#include "platform/web/web_serial_port.h"

#include <algorithm>
#include <limits>

#include "platform/web/page_imports.h"
#include "platform/web/web_serial_imports.h"
#include "platform/write_plan.h"

namespace tolvarine::platform::web {
namespace {

constexpr std::uint32_t kStartRate = 115'200;

std::uint32_t ClampToMs(std::uint64_t ms) {
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(ms, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace

WebSerialPort::WebSerialPort(int handle, std::uint32_t baud_rate)
    : handle_(handle), line_{.baud_rate = baud_rate, .byte_size = 8} {}

WebSerialPort::~WebSerialPort() {
  SuspendOnPage([this] { tolvarine_serial_close(handle_); });
}

bool WebSerialPort::GetLineSettings(LineSettings& settings) {
  settings = line_;
  return !gone_;
}

bool WebSerialPort::SetLineSettings(const LineSettings& settings) {
  if (gone_) {
    return false;
  }
  if (settings.baud_rate != line_.baud_rate && SuspendOnPage([this, &settings] {
                                                 return tolvarine_serial_reopen(handle_, settings.baud_rate);
                                               }) != static_cast<int>(ReopenOutcome::Reopened)) {
    gone_ = true;
    return false;
  }
  line_ = settings;
  return true;
}

bool WebSerialPort::SetTimeouts(const Timeouts& timeouts) {
  timeouts_ = timeouts;
  return !gone_;
}

bool WebSerialPort::DiscardInput() {
  tolvarine_serial_discard_input(handle_);
  return !gone_;
}

IoResult WebSerialPort::Outcome(std::uint32_t outcome) {
  const std::size_t count = outcome & kTransferCountMask;
  switch (static_cast<TransferEnd>(outcome >> kTransferEndShift)) {
    case TransferEnd::Ok:
      return {true, count, IoError::None};
    case TransferEnd::Cancelled:
      return {false, count, IoError::Cancelled};
    case TransferEnd::Disconnected:
      gone_ = true;
      return {false, count, IoError::Disconnected};
    case TransferEnd::TimedOut:
      return {false, count, IoError::TimedOut};
    case TransferEnd::Failed:
      break;
  }
  return {false, count, IoError::Failed};
}

IoResult WebSerialPort::Read(std::span<std::uint8_t> buffer) {
  if (gone_) {
    return {false, 0, IoError::Disconnected};
  }
  const std::uint64_t total =
      std::uint64_t{timeouts_.read_total_multiplier_ms} * buffer.size() + timeouts_.read_total_constant_ms;
  const std::size_t length = std::min<std::size_t>(buffer.size(), kTransferCountMask);
  return Outcome(SuspendOnPage([&] {
    return tolvarine_serial_read(handle_, buffer.data(), length, ClampToMs(total),
                                 timeouts_.read_interval_ms);
  }));
}

IoResult WebSerialPort::Write(std::span<const std::uint8_t> data, std::chrono::milliseconds wait) {
  if (gone_) {
    return {false, 0, IoError::Disconnected};
  }
  const std::size_t length = std::min<std::size_t>(data.size(), kTransferCountMask);
  const WritePlan plan = PlanWrite(timeouts_, length, wait);
  // The browser hands the bytes on in its own time, which is no line time: a frame the port's time-outs would
  // end within a few milliseconds must not be cut because the page's script was slow to run. The page waits
  // as long as the caller would; what a write it ended comes to is the shared rule's.
  const std::uint32_t limit_ms = ClampToMs(static_cast<std::uint64_t>(
      std::max(plan.limit, std::chrono::duration_cast<std::chrono::milliseconds>(wait)).count()));
  const IoResult result =
      Outcome(SuspendOnPage([&] { return tolvarine_serial_write(handle_, data.data(), length, limit_ms); }));
  // The page abandons a write its time ends; whether that fails it or makes it a short one is the plan's.
  if (result.error == IoError::TimedOut) {
    return WriteOutcome(plan, length, result.count);
  }
  return result;
}

void WebSerialPort::CancelRead() {
  tolvarine_serial_cancel_read(handle_);
}

OpenResult WebSerialDriver::Open(const std::string& device_path) {
  const int handle = SuspendOnPage(
      [&device_path] { return tolvarine_serial_open(device_path.data(), device_path.size(), kStartRate); });
  if (handle > 0) {
    return {
        .port = std::make_unique<WebSerialPort>(handle, kStartRate), .error = OpenError::None, .hint = {}};
  }
  switch (static_cast<OpenFailure>(handle)) {
    case OpenFailure::NotFound:
      return {.port = nullptr, .error = OpenError::NotFound, .hint = {}};
    case OpenFailure::Busy:
      return {.port = nullptr,
              .error = OpenError::Busy,
              .hint =
                  "Another program is using the port (a terminal program or another copy of this one); close "
                  "it and try again."};
    case OpenFailure::Failed:
      break;
  }
  return {.port = nullptr, .error = OpenError::Failed, .hint = {}};
}

}  // namespace tolvarine::platform::web
