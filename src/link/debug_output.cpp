#include "link/debug_output.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "link/device_session.h"
#include "platform/serial_port.h"

namespace tolvarine {
namespace {

constexpr std::size_t kReadSize = 256;
constexpr int kDrainReads = 10;

using ReadBuffer = std::array<std::uint8_t, kReadSize>;

}  // namespace

void DebugOutput::TurnOn() {
  session_.Channel().SendReportingFailure(DeviceCommand::DebugOn);
}

void DebugOutput::TurnOff() {
  turned_off_ = true;
  session_.Channel().SendReportingFailure(DeviceCommand::DebugOff);
}

bool DebugOutput::TurnOffByExchange() {
  turned_off_ = true;
  session_.EnsurePortOpen();
  return session_.Channel().ExchangeFrame(DeviceCommand::DebugOff) == CommandChannel::Exchange::Accepted;
}

// Everything read here is thrown away.
void DebugOutput::TurnOffAndDrain() {
  TurnOff();
  ReadBuffer discarded{};
  for (int read = 0; read < kDrainReads; ++read) {
    if (session_.Link().ReadPort(discarded).count == 0) {
      break;
    }
  }
}

bool DebugOutput::TurnOffIfTalking() {
  if (turned_off_) {
    return false;
  }
  // A short reply closes the link; the output goes on all the same and is heard on the port opened again.
  session_.EnsurePortOpen();
  // What is left of earlier replies is no sign of output: only bytes that arrive now count. One read as long
  // as the first one after "/d" (about a quarter of a second on a quiet line): running output comes at far
  // shorter gaps.
  session_.Link().DiscardInput();
  ReadBuffer discarded{};
  if (session_.Link().ReadPort(discarded).count == 0) {
    return false;
  }
  TurnOffAndDrain();
  return true;
}

void DebugOutput::TurnOnUnrecorded(platform::SerialPort& port) {
  FrameBuffer frame{};
  const std::size_t length = BuildFrame(DeviceCommand::DebugOn, {}, frame);
  port.Write(std::span(frame.data(), length), SerialLink::kWriteWait);
}

}  // namespace tolvarine
