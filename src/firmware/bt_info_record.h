#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "link/box_bt_address.h"

namespace tolvarine {

inline constexpr std::size_t kBtInfoRecordSize = 4096;
inline constexpr std::size_t kBtInfoNameOffset = 6;
// The device name starts with this; a stored record is recognised by its first two characters.
inline constexpr char kBtDeviceNamePrefix[] = "Tolvarine(";

using BtInfoRecordBytes = std::array<std::uint8_t, kBtInfoRecordSize>;

// The three upper-case hex digits that tell boxes apart in their names: the low nibble of address byte 1,
// then both nibbles of byte 0 ("100" for 00 01 ...).
std::string BtAddressDigits(const BtAddressBytes& address);

// The sector the update writes at kBtInfoAddress: the address (least significant byte first), the 32-byte
// device name "Tolvarine(XYZ)" padded with zeros, then 0xFF.
BtInfoRecordBytes BuildBtInfoRecord(const BtAddressBytes& address);

}  // namespace tolvarine
