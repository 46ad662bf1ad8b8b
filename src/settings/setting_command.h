#pragma once

#include <functional>
#include <vector>

#include "settings/parameter_id.h"

namespace tolvarine {

class DeviceSession;

namespace ui {
class DialogHost;
}

// How a Setting run ended.
enum class SettingOutcome {
  NotSupported,  // the box's firmware is older than the first one with settings
  PortNotReady,  // the box's port would not open
  ReadFailed,    // a setting could not be read; the dialog was not shown
  Cancelled,     // the dialog was cancelled: nothing was written
  WriteFailed,   // the box did not answer a write; the settings after it were not written
  Written,       // every change the user made was written (none, when nothing changed)
  Stopped,       // told to stop before a write: the settings written before it stay written
};

// What a Setting run came to, for callers that act on it; the user learns it from the log lines.
struct SettingResult {
  SettingOutcome outcome = SettingOutcome::NotSupported;
  std::vector<ParameterId> written;  // the settings written, in the order they were, the last one unanswered
                                     // when the writes failed

  // Whether the settings were read and the dialog shown.
  [[nodiscard]] bool DialogShown() const {
    return outcome == SettingOutcome::Cancelled || outcome == SettingOutcome::WriteFailed ||
           outcome == SettingOutcome::Written || outcome == SettingOutcome::Stopped;
  }
};

// Whether the user wants the writes to stop (the command line's signals), asked before each one.
using StopBeforeWrite = std::function<bool()>;

// Setting: reads the box's eighteen settings, shows them in the settings dialog and, after OK, writes back
// each one the user changed. Needs a firmware version from Check Device (0x200 or later). Reports every step
// in the message log and leaves the port closed on every path past its opening. A stop asked for before the
// first write cancels as the dialog's Cancel does; after that it ends the writes between two of them.
SettingResult RunSetting(DeviceSession& session, ui::DialogHost& host, const StopBeforeWrite& stop = nullptr);

}  // namespace tolvarine
