#pragma once

#include "link/device_command.h"

namespace tolvarine {

class DeviceSession;

// Exchanges one frame by the exchange rule, opening the port when none is open; a sync code instead goes out
// as a burst (101 SyncBurst or 11 SyncTail frames, 5 ms apart, whose outcome does not matter). False when the
// frame could not be written or got no reply.
bool ExchangeOrSyncBurst(DeviceSession& session, DeviceCommand code, const FrameArgs& args = {});

// Restarts the box's chip: the reboot pair at 1,000,000 baud (the boot loader's rate) and again at 115,200
// (the application's), whatever answers. Leaves the link at 115,200.
void RebootDevice(DeviceSession& session);

}  // namespace tolvarine
