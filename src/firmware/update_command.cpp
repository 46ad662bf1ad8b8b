#include "firmware/update_command.h"

#include <algorithm>

#include "firmware/firmware_image.h"
#include "firmware/firmware_update.h"
#include "firmware/update_result_dialog.h"
#include "firmware/update_warning_dialog.h"
#include "link/device_session.h"

namespace tolvarine {
namespace {

using Cause = UpdateResultDialog::Cause;

// Another program on the box's port: the update must not begin, and says why.
UpdateResult NotStarted(DeviceSession& session, ui::DialogHost& host) {
  session.Log().Print(" Firmware update not started: another program is using the port.");
  UpdateResultDialog outcome(host);
  outcome.failed = 1;
  outcome.cause = Cause::PortNotFree;
  outcome.DoModal();
  return {.outcome = UpdateOutcome::PortHeld};
}

// A pass that could not open the box's port because another program had it. Where the system cannot tell a
// held port from a failing one (a browser's NetworkError, which a box pulled out gives too), the box's own
// advice stands: unplugging then cuts no other program's work.
bool PortTakenDuring(const DeviceSession& session) {
  const std::vector<platform::PortProblem>& problems = session.Link().Problems();
  return std::any_of(problems.begin(), problems.end(), [](const platform::PortProblem& problem) {
    return problem.kind == platform::PortProblemKind::Busy;
  });
}

}  // namespace

UpdateResult UpdateFirmware(DeviceSession& session, ui::DialogHost& host, const FirmwareImage& image,
                            const UpdateServices& services) {
  // The port is the update's from here, the warning included: a second program is refused meanwhile.
  if (session.Link().ClaimDevicePort().Present()) {
    return NotStarted(session, host);
  }
  {
    UpdateWarningDialog warning(host);
    if (warning.DoModal() != ui::kIdOk) {
      session.Log().Print(" Firmware update cancelled");
      return {.outcome = UpdateOutcome::Declined};
    }
  }
  session.Log().Print(" ");
  // A program that opened the port without claiming it would take the boot loader's replies after the erase.
  if (platform::PortProblem unclaimed = session.Link().UnclaimedHoldersOfDevicePort(); unclaimed.Present()) {
    session.Link().RecordProblem(std::move(unclaimed));
    return NotStarted(session, host);
  }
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
    outcome.cause = PortTakenDuring(session) ? Cause::PortTaken : Cause::Box;
  }
  outcome.DoModal();
  return result;
}

}  // namespace tolvarine
