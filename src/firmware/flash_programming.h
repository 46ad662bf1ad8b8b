#pragma once

#include <cstdint>

namespace tolvarine {

class DeviceSession;
class StopCheck;
struct FirmwareImage;

// LinkStatus values of entering the boot loader and programming the flash.
namespace flash_status {
inline constexpr std::int32_t kNoBootLoader = 7;
inline constexpr std::int32_t kNoSync = 8;
inline constexpr std::int32_t kNoBaudSwitch = 9;
inline constexpr std::int32_t kRateNotSet = 10;
inline constexpr std::int32_t kStatusReadFailed = 11;
inline constexpr std::int32_t kStatusClearFailed = 12;
inline constexpr std::int32_t kStatusReadAgainFailed = 13;
inline constexpr std::int32_t kEraseFailed = 14;
inline constexpr std::int32_t kBlockWriteFailed = 15;
inline constexpr std::int32_t kBtInfoWriteFailed = 16;
inline constexpr std::int32_t kFirstBlockWriteFailed = 18;
inline constexpr std::int32_t kVerifyFailed = 19;
inline constexpr std::int32_t kChecksumMismatch = 20;
}  // namespace flash_status

// Brings the box from its application into the chip's boot loader and switches the link to 1,000,000 baud.
// False with LinkStatus 7 to 10 when the boot loader cannot be reached.
bool EnterBootMode(DeviceSession& session);

// Erases the flash, writes blocks 1 to 252, the Bluetooth information record and block 0 last, then checks
// the box's checksum against the image's. Expects the boot loader at 1,000,000 baud and BtAddress set. False
// with LinkStatus 11 to 20 on failure; the box is left as far as it got. Between frames it asks `stop`
// (none: never stopped), and returns false at once when told to stop.
bool ProgramFlash(DeviceSession& session, const FirmwareImage& image, StopCheck* stop = nullptr);

}  // namespace tolvarine
