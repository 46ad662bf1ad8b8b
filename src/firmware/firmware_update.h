#pragma once

#include "link/box_bt_address.h"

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

// How an update ended.
enum class UpdateOutcome {
  Done,       // programmed, verified and restarted
  Failed,     // gave up after its passes
  Declined,   // the warning was answered with Cancel: neither the box nor the port was touched
  Cancelled,  // stopped before anything was erased; the box runs its firmware
  Stopped,    // stopped after the erase; the box waits for the next update
  PortHeld,   // not begun: another program has claimed the box's port, or has it open
};

// What an update came to, for callers that act on it (the command line's exit code and report); the user
// learns it from the log lines and the result dialog.
struct UpdateResult {
  UpdateOutcome outcome = UpdateOutcome::Declined;
  int passes = 0;  // programming passes begun
  // The address written into the box's record, least significant byte first, and where it came from: the
  // box's record, the copy this machine kept from a cut update of it, or assigned. Set only when done.
  BtAddressBytes bt_address{};
  BtAddressOrigin bt_address_origin = BtAddressOrigin::Assigned;
};

// Reads the Bluetooth information record stored in the box's flash into the session's address: at the legacy
// address for firmware older than 0x300, and for a box whose version is unknown (0) at the current address
// first, then at the legacy one. False when the box holds no record with a usable address.
bool ReadStoredBtAddress(DeviceSession& session);

// Programs the image into the box in up to ten passes, keeping the box's Bluetooth address (the first five
// passes insist on reading it, or on the kept copy when the box has lost its record; later ones keep an
// address read earlier in this run or assign one). Done when the box was programmed, verified and
// restarted (port closed); Failed when the update gave up (port left open at 115,200 baud); Cancelled or
// Stopped when told to stop (port closed, no further pass).
UpdateResult RunFirmwareUpdate(DeviceSession& session, const FirmwareImage& image,
                               const UpdateServices& services = {});

}  // namespace tolvarine
