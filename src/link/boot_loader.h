#pragma once

#include "link/device_command.h"

namespace tolvarine {

class DeviceSession;

// Exchanges one frame by the exchange rule, opening the port when none is open. False when the frame could
// not be written or got no reply.
bool ExchangeOpeningPort(DeviceSession& session, DeviceCommand code, const FrameArgs& args = {});

// The boot loader's sync bursts, opening the port when none is open: 101 SyncBurst or 11 SyncTail frames,
// 5 ms apart, whose outcome does not matter.
void SendSyncBurst(DeviceSession& session);
void SendSyncTail(DeviceSession& session);

// Restarts the box's chip: the reboot pair at 1,000,000 baud (the boot loader's rate) and again at 115,200
// (the application's), whatever answers. Leaves the link at 115,200.
void RebootDevice(DeviceSession& session);

}  // namespace tolvarine
