#pragma once

namespace tolvarine {

class DeviceSession;
struct FirmwareImage;

// Reads the Bluetooth information record stored in the box's flash (at the legacy address for firmware older
// than 0x300) into BtAddress. False when the box holds no record with a usable address.
bool ReadStoredBtAddress(DeviceSession& session);

// Programs the image into the box in up to ten passes, keeping the box's Bluetooth address (the first five
// passes insist on reading it; later ones keep an address read earlier in this run or assign one). 0 when the
// box was programmed, verified and restarted (port closed); 1 when the update gave up (port left open at
// 115,200 baud).
int RunFirmwareUpdate(DeviceSession& session, const FirmwareImage& image);

}  // namespace tolvarine
