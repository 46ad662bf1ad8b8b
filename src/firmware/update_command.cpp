#include "firmware/update_command.h"

#include "firmware/firmware_image.h"
#include "firmware/firmware_update.h"
#include "firmware/update_result_dialog.h"
#include "firmware/update_warning_dialog.h"
#include "link/device_session.h"

namespace tolvarine {

UpdateResult OnUpdateFirmware(DeviceSession& session, ui::DialogHost& host, const FirmwareImage& image,
                              const UpdateServices& services) {
  {
    UpdateWarningDialog warning(host);
    if (warning.DoModal() != ui::kIdOk) {
      session.Log().Print(" Firmware update cancelled");
      return {.outcome = UpdateOutcome::Declined};
    }
  }
  session.Log().Print(" ");
  const UpdateResult result = RunFirmwareUpdate(session, image, services);
  if (result.outcome == UpdateOutcome::Cancelled || result.outcome == UpdateOutcome::Stopped) {
    // The user stopped it and knows the outcome; no result dialog waits on top of that.
    return result;
  }

  UpdateResultDialog outcome(host);
  if (result.outcome == UpdateOutcome::Done) {
    // The box runs the image now; Settings and a later update go by its version without a new check.
    session.Firmware().AssumeVersion(image.image_version);
    outcome.failed = 0;
  } else {
    outcome.failed = 1;
  }
  outcome.DoModal();
  return result;
}

}  // namespace tolvarine
