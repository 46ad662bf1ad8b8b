#include "link/serial_link.h"

#include "link/link_lines.h"
#include "log/message_log.h"

namespace tolvarine {

bool SerialLink::OpenPort(std::string_view name) {
  if (port_) {
    return true;
  }
  const std::optional<std::string> path = driver_.DevicePath(name);
  platform::OpenResult opened;
  if (!path) {
    opened.error = platform::OpenError::NameTooLong;
    opened.problem = {.kind = platform::PortProblemKind::Absent, .port = std::string(name)};
  } else if (!Claimed(*path)) {
    opened.error = platform::OpenError::Busy;
    opened.problem = last_open_problem_;
  } else {
    opened = driver_.Open(*path);
  }
  last_open_error_ = opened.error;
  last_open_problem_ = opened.problem;
  if (!opened.port) {
    status_ = LinkStatus::OpenFailed;
    RecordProblem(opened.problem);
    return false;
  }
  port_ = std::move(opened.port);
  return true;
}

bool SerialLink::Claimed(const std::string& path) {
  if (claims_.contains(path)) {
    return true;
  }
  platform::ClaimResult claim = driver_.Claim(path);
  if (!claim.claim) {
    last_open_problem_ = std::move(claim.problem);
    return false;
  }
  claims_.emplace(path, std::move(claim.claim));
  return true;
}

platform::PortProblem SerialLink::ClaimDevicePort() {
  if (port_name_.empty()) {
    return {};
  }
  const std::optional<std::string> path = driver_.DevicePath(port_name_);
  if (!path || Claimed(*path)) {
    return {};
  }
  RecordProblem(last_open_problem_);
  return last_open_problem_;
}

void SerialLink::ReleaseClaim(std::string_view name) {
  if (const std::optional<std::string> path = driver_.DevicePath(name)) {
    claims_.erase(*path);
  }
}

void SerialLink::ReleaseClaims() {
  claims_.clear();
}

platform::PortProblem SerialLink::UnclaimedHoldersOfDevicePort() const {
  if (port_name_.empty()) {
    return {};
  }
  const std::optional<std::string> path = driver_.DevicePath(port_name_);
  return path ? driver_.UnclaimedHolders(*path) : platform::PortProblem{};
}

void SerialLink::RecordProblem(platform::PortProblem problem) {
  if (!problem.Present()) {
    return;
  }
  for (platform::PortProblem& known : problems_) {
    if (known.port == problem.port) {
      known = std::move(problem);
      return;
    }
  }
  problems_.push_back(std::move(problem));
}

bool SerialLink::ConfigurePort(std::uint32_t baud_rate) {
  if (!port_) {
    return false;
  }
  platform::LineSettings settings;
  if (!port_->GetLineSettings(settings)) {
    log_.Line(link_lines::kGetStateFailed);
    // Starts again from defaults, so nothing a failed read left in the structure reaches the port.
    settings = {};
  }
  settings.baud_rate = baud_rate;
  settings.byte_size = 8;
  settings.parity = platform::Parity::None;
  settings.stop_bits = platform::StopBits::One;
  if (!port_->SetLineSettings(settings)) {
    log_.Line(link_lines::kSetStateFailed);
  }
  if (!port_->SetTimeouts(kTimeouts)) {
    log_.Line(link_lines::kTimeoutsFailed);
    status_ = LinkStatus::TimeoutsFailed;
    return false;
  }
  return true;
}

bool SerialLink::SetCharReceivedMask() {
  if (port_ && port_->WatchForInput()) {
    return true;
  }
  log_.Line(link_lines::kEventMaskFailed);
  status_ = LinkStatus::EventMaskFailed;
  return false;
}

bool SerialLink::OpenDevicePort() {
  if (!OpenPort(port_name_) || !ConfigurePort(kApplicationBaudRate)) {
    return false;
  }
  if (!port_) {
    return false;
  }
  return SetCharReceivedMask();
}

void SerialLink::ClosePort() {
  if (!port_) {
    return;
  }
  port_->DiscardOutput();
  port_->DiscardInput();
  port_->Drain();
  port_.reset();
}

void SerialLink::DiscardInput() {
  if (port_) {
    port_->DiscardInput();
  }
}

void SerialLink::FlushOutput() {
  if (port_) {
    port_->Drain();
  }
}

platform::IoResult SerialLink::ReadPort(std::span<std::uint8_t> buffer) {
  if (!port_) {
    return {.ok = false, .count = 0, .error = platform::IoError::Failed};
  }
  return port_->Read(buffer);
}

platform::IoResult SerialLink::WritePort(std::span<const std::uint8_t> data) {
  if (!port_) {
    return {.ok = false, .count = 0, .error = platform::IoError::Failed};
  }
  platform::IoResult result = port_->Write(data, kWriteWait);
  if (result.error == platform::IoError::NoWaitEvent) {
    log_.Line(link_lines::kNoWriteEvent);
  }
  return result;
}

}  // namespace tolvarine
