#pragma once

#include "firmware/firmware_update.h"

namespace tolvarine {

class DeviceSession;
struct FirmwareImage;

namespace ui {
class DialogHost;
}

// Update Firmware: warns that the update clears the box's pairings and settings, and after OK programs the
// image into the box (RunFirmwareUpdate) and shows the outcome. After a successful update the session takes
// the image's version as the box's. Cancelling touches neither the box nor the port (Declined).
UpdateResult UpdateFirmware(DeviceSession& session, ui::DialogHost& host, const FirmwareImage& image,
                            const UpdateServices& services = {});

}  // namespace tolvarine
