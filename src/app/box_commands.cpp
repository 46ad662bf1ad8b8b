#include "app/box_commands.h"

#include "app/progress_display.h"
#include "device/device_check.h"
#include "firmware/update_command.h"
#include "settings/setting_command.h"

namespace tolvarine {

void BoxCommands::OnCheckDevice() {
  tolvarine::OnCheckDevice(session_, buttons_, image_);
}

void BoxCommands::OnUpdateFirmware() {
  if (progress_ != nullptr) {
    session_.Progress().ListenToProgrammingSteps(
        [this](int done, int total) { progress_->ShowProgress(done, total); });
  }
  tolvarine::OnUpdateFirmware(session_, host_, image_, {.kept_address = kept_address_});
  session_.Progress().ListenToProgrammingSteps(nullptr);
  if (progress_ != nullptr) {
    progress_->HideProgress();
  }
}

void BoxCommands::OnSetting() {
  tolvarine::OnSetting(session_, host_);
}

void BoxCommands::OnDebugTrace() {
  tolvarine::OnDebugTrace(session_, host_, trace_);
}

}  // namespace tolvarine
