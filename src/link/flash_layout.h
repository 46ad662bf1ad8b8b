#pragma once

#include <cstdint>

namespace tolvarine {

// Where things live in the box's flash. The frames name these addresses and the firmware image is laid out
// by them, so they are kept once, here, below both.
inline constexpr std::uint32_t kBtInfoAddress = 0xFD000;  // where the update writes the Bluetooth record
inline constexpr std::uint32_t kLegacyBtInfoAddress = 0x7D000;  // where firmware older than 0x300 keeps it
inline constexpr std::uint32_t kCrcRangeEnd = 0x7CFFF;  // last flash address the box's checksum covers

}  // namespace tolvarine
