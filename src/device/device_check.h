#pragma once

namespace tolvarine {

class CommandButtons;
class DeviceSession;
struct FirmwareImage;

// Reads the box's firmware version over the open port (opening it when none is); on success the session's
// firmware holds it and the two version lines are logged. Leaves the port open.
bool QueryFirmwareVersion(DeviceSession& session, const FirmwareImage& image);

// What a Check Device run came to, for callers that act on it (the command line's exit code and the commands
// that follow a check); the user learns it from the log lines and the buttons.
struct CheckDeviceResult {
  bool found = false;         // the search found the box, and the other commands' buttons are shown
  bool version_read = false;  // the session holds the version read in this run
};

// Check Device: finds the box, shows or hides the other commands' buttons, reads the firmware version and
// advises an update or the settings. Leaves no port open.
CheckDeviceResult CheckDevice(DeviceSession& session, CommandButtons& buttons, const FirmwareImage& image);

}  // namespace tolvarine
