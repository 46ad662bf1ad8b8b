#pragma once

#include <cstdint>

#include "link/link_status.h"

namespace tolvarine {

class DeviceSession;
class StopCheck;
struct FirmwareImage;

// Brings the box from its application into the chip's boot loader and switches the link to 1,000,000 baud.
// False with a status from NoBootLoader to RateNotSet when the boot loader cannot be reached.
bool EnterBootMode(DeviceSession& session);

// Erases the flash, writes blocks 1 to 252, the Bluetooth information record and block 0 last, then checks
// the box's checksum against the image's. Expects the boot loader at 1,000,000 baud and bt_address set. False
// with a status from StatusReadFailed to ChecksumMismatch on failure; the box is left as far as it got.
// Between frames it asks `stop` (none: never stopped), and returns false at once when told to stop.
bool ProgramFlash(DeviceSession& session, const FirmwareImage& image, StopCheck* stop = nullptr);

}  // namespace tolvarine
