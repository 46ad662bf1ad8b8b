#pragma once

namespace tolvarine {

class DeviceSession;
class KeptBtAddress;
class UpdateStop;
struct FirmwareImage;

// What an update is handed besides the box: where the box's address is kept across program runs, and who
// may stop it (null: not kept, never stopped).
struct UpdateServices {
  const KeptBtAddress* kept_address = nullptr;
  UpdateStop* stop = nullptr;
};

// RunFirmwareUpdate's results.
inline constexpr int kUpdateDone = 0;
inline constexpr int kUpdateFailed = 1;
inline constexpr int kUpdateCancelled = 2;  // stopped before anything was erased; the box runs its firmware
inline constexpr int kUpdateStopped = 3;    // stopped after the erase; the box waits for the next update

// Reads the Bluetooth information record stored in the box's flash into the session's address: at the legacy
// address for firmware older than 0x300, and for a box whose version is unknown (0) at the current address
// first, then at the legacy one. False when the box holds no record with a usable address.
bool ReadStoredBtAddress(DeviceSession& session);

// Programs the image into the box in up to ten passes, keeping the box's Bluetooth address (the first five
// passes insist on reading it, or on the kept copy when the box has lost its record; later ones keep an
// address read earlier in this run or assign one). kUpdateDone when the box was programmed, verified and
// restarted (port closed); kUpdateFailed when the update gave up (port left open at 115,200 baud);
// kUpdateCancelled or kUpdateStopped when told to stop (port closed, no further pass).
int RunFirmwareUpdate(DeviceSession& session, const FirmwareImage& image,
                      const UpdateServices& services = {});

}  // namespace tolvarine
