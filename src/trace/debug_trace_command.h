#pragma once

namespace tolvarine {

class DeviceSession;

namespace ui {
class DialogHost;
}

// Debug Trace: opens the box's port, switches its debug output on, runs the capture dialog until the user
// stops it, switches the output off, closes the port and logs how many bytes went into the trace file.
// Reports every step in the message log; a port that cannot be opened ends it before anything is sent.
void OnDebugTrace(DeviceSession& session, ui::DialogHost& host);

}  // namespace tolvarine
