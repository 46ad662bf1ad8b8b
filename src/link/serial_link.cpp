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
  if (path) {
    opened = driver_.Open(*path);
  } else {
    opened.error = platform::OpenError::NameTooLong;
  }
  last_open_error_ = opened.error;
  last_open_hint_ = opened.hint;
  if (!opened.port) {
    status_ = LinkStatus::OpenFailed;
    return false;
  }
  port_ = std::move(opened.port);
  return true;
}

bool SerialLink::ConfigurePort(std::uint32_t baud_rate) {
  if (!port_) {
    return false;
  }
  platform::LineSettings settings;
  if (!port_->GetLineSettings(settings)) {
    log_.Line(link_lines::kGetStateFailed);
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
