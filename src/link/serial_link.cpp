#include "link/serial_link.h"

#include "log/message_log.h"

namespace tolvarine {

bool SerialLink::OpenPort(std::string_view name) {
  if (PortHandle) {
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
    LinkStatus = kOpenFailed;
    return false;
  }
  PortHandle = std::move(opened.port);
  return true;
}

bool SerialLink::ConfigurePort(std::uint32_t baud_rate) {
  if (!PortHandle) {
    return false;
  }
  platform::LineSettings settings;
  if (!PortHandle->GetLineSettings(settings)) {
    log_.Print("    Error! in GetCommState()");
    settings = {};
  }
  settings.baud_rate = baud_rate;
  settings.byte_size = 8;
  settings.parity = platform::Parity::None;
  settings.stop_bits = platform::StopBits::One;
  if (!PortHandle->SetLineSettings(settings)) {
    log_.Print("    Error! in Setting DCB Structure");
  }
  if (!PortHandle->SetTimeouts(kTimeouts)) {
    log_.Print("    Error! in Setting Time Outs");
    LinkStatus = kTimeoutsFailed;
    return false;
  }
  return true;
}

bool SerialLink::SetCharReceivedMask() {
  if (PortHandle && PortHandle->SetEventMask(platform::kEventCharReceived)) {
    return true;
  }
  log_.Print("    Error! in Setting CommMask");
  LinkStatus = kEventMaskFailed;
  return false;
}

bool SerialLink::OpenDevicePort() {
  if (!OpenPort(PortName) || !ConfigurePort(kApplicationBaudRate)) {
    return false;
  }
  if (!PortHandle) {
    return false;
  }
  return SetCharReceivedMask();
}

void SerialLink::ClosePort() {
  if (!PortHandle) {
    return;
  }
  PortHandle->Purge(platform::kPurgeAll);
  PortHandle->Flush();
  PortHandle.reset();
}

platform::IoResult SerialLink::ReadPort(std::span<std::uint8_t> buffer) {
  if (!PortHandle) {
    return {.ok = false, .count = 0, .error = platform::IoError::Failed};
  }
  return PortHandle->Read(buffer);
}

platform::IoResult SerialLink::WritePort(std::span<const std::uint8_t> data) {
  if (!PortHandle) {
    return {.ok = false, .count = 0, .error = platform::IoError::Failed};
  }
  platform::IoResult result = PortHandle->Write(data, kWriteWait);
  if (result.error == platform::IoError::NoWaitEvent) {
    log_.Print(" Writefile fail to creat event !!!!");
  }
  return result;
}

}  // namespace tolvarine
