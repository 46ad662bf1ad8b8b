#pragma once

namespace tolvarine {

class DeviceSession;

namespace ui {
class DialogHost;
}

// Setting: reads the box's eighteen settings, shows them in the settings dialog and, after OK, writes back
// each one the user changed. Needs a firmware version from Check Device (0x200 or later). Reports every step
// in the message log and leaves the port closed on every path past its opening.
void OnSetting(DeviceSession& session, ui::DialogHost& host);

}  // namespace tolvarine
