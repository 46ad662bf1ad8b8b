#pragma once

#include "link/device_command.h"

namespace tolvarine {

class DeviceSession;

// Sends one frame by the exchange rule, or a sync frame as a burst (101 SyncBurst or 11 SyncTail frames, 5 ms
// apart, whose outcome does not matter). False when the frame could not be written or got no reply.
bool SendWithRetry(DeviceSession& session, DeviceCommand code, const FrameArgs& args = {});

// Restarts the box's chip: the reboot pair at 1,000,000 baud (the boot loader's rate) and again at 115,200
// (the application's), whatever answers. Leaves the link at 115,200.
void RebootDevice(DeviceSession& session);

}  // namespace tolvarine
