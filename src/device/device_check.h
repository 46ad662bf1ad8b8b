#pragma once

namespace tolvarine {

class CommandButtons;
class DeviceSession;
struct FirmwareImage;

// Reads the box's firmware version over the open port (opening it when none is); on success the session's
// firmware holds it and the two version lines are logged. Leaves the port open.
bool QueryFirmwareVersion(DeviceSession& session, const FirmwareImage& image);

// How a Check Device run ended.
enum class CheckOutcome {
  NotFound,       // the search did not find the box; the other commands' buttons are hidden
  VersionUnread,  // found, and the other commands' buttons shown, but its firmware version could not be read
  VersionRead,    // found, and the session holds the version read in this run
};

// What a Check Device run came to, for callers that act on it (the command line's exit code and the commands
// that follow a check); the user learns it from the log lines and the buttons.
struct CheckDeviceResult {
  CheckOutcome outcome = CheckOutcome::NotFound;
  // The log advised an update: the version read is older than the image's, or none could be read.
  bool update_advised = false;

  // Whether the search found the box, so that the other commands may run.
  [[nodiscard]] bool Found() const { return outcome != CheckOutcome::NotFound; }
};

// Check Device: finds the box, shows or hides the other commands' buttons, reads the firmware version and
// advises an update or the settings. Leaves no port open.
CheckDeviceResult CheckDevice(DeviceSession& session, CommandButtons& buttons, const FirmwareImage& image);

}  // namespace tolvarine
