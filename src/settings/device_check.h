#pragma once

namespace tolvarine {

class CommandButtons;
class DeviceSession;
struct FirmwareImage;

// Reads the box's firmware version over the open port (opening it when none is); on success DeviceVersion
// holds it and the two version lines are logged. Leaves the port open.
bool QueryFirmwareVersion(DeviceSession& session, const FirmwareImage& image);

// Check Device: finds the box, shows or hides the other commands' buttons, reads the firmware version and
// advises an update or the settings. Leaves no port open.
void OnCheckDevice(DeviceSession& session, CommandButtons& buttons, const FirmwareImage& image);

}  // namespace tolvarine
