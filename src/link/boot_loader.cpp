#include "link/boot_loader.h"

#include <chrono>

#include "link/device_session.h"

namespace tolvarine {
namespace {

constexpr std::chrono::milliseconds kSyncFramePause{5};
constexpr int kSyncBurstFrames = 101;
constexpr int kSyncTailFrames = 11;

void SendBurst(DeviceSession& session, DeviceCommand code, int frames) {
  for (int i = 0; i < frames; ++i) {
    session.Channel().SendCommand(code);
    session.Clock().Sleep(kSyncFramePause);
  }
}

}  // namespace

bool ExchangeOpeningPort(DeviceSession& session, DeviceCommand code, const FrameArgs& args) {
  session.EnsurePortOpen();
  return session.Channel().ExchangeFrame(code, args) == CommandChannel::Exchange::Accepted;
}

void SendSyncBurst(DeviceSession& session) {
  session.EnsurePortOpen();
  SendBurst(session, DeviceCommand::SyncBurst, kSyncBurstFrames);
}

void SendSyncTail(DeviceSession& session) {
  session.EnsurePortOpen();
  SendBurst(session, DeviceCommand::SyncTail, kSyncTailFrames);
}

void RebootDevice(DeviceSession& session) {
  for (std::uint32_t rate : {SerialLink::kBootLoaderBaudRate, SerialLink::kApplicationBaudRate}) {
    session.Link().ConfigurePort(rate);
    session.EnsurePortOpen();
    session.Channel().ExchangeFrame(DeviceCommand::RebootWrite5A);
    session.EnsurePortOpen();
    session.Channel().ExchangeFrame(DeviceCommand::RebootWriteA5);
  }
}

}  // namespace tolvarine
