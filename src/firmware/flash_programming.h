#pragma once

#include <cstdint>

#include "firmware/update_failure.h"

namespace tolvarine {

class DeviceSession;
class StopCheck;
struct FirmwareImage;

// Brings the box from its application into the chip's boot loader and switches the link to 1,000,000 baud.
// None, or the step that failed, NoBootLoader to RateNotSet (recorded as the link's status too), when the
// boot loader cannot be reached.
[[nodiscard]] UpdateFailure EnterBootMode(DeviceSession& session);

// Erases the flash, writes blocks 1 to 252, the Bluetooth information record and block 0 last, then checks
// the box's checksum against the image's. Expects the boot loader at 1,000,000 baud and the session's address
// set. None, or the step that failed, StatusReadFailed to ChecksumMismatch (recorded as the link's status
// too); the box is left as far as it got. Between frames it asks `stop` (none: never stopped), and answers
// Stopped at once when told to stop.
[[nodiscard]] UpdateFailure ProgramFlash(DeviceSession& session, const FirmwareImage& image,
                                         StopCheck* stop = nullptr);

}  // namespace tolvarine
