#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tolvarine::sim {

// Where a box keeps its Bluetooth information record: at 0xFD000 (current firmware), at 0x7D000 (firmware
// older than 0x300), or nowhere (a box that never had one, or lost it).
enum class BtRecordPlace : std::uint8_t { Current, Legacy, None };

using BtAddressBytes = std::array<std::uint8_t, 6>;  // least significant byte first, as HCI keeps it

// The 4096-byte Bluetooth information record: the address, the device name "Tolvarine(XYZ)" padded with 0x00
// to 32 bytes (XYZ from the address's low three nibbles), and 0xFF after it.
std::vector<std::uint8_t> MakeBtInfoRecord(const BtAddressBytes& address);

// A box's flash as it left the factory or an earlier update: the carried firmware image with its application
// header saying `firmware_version`, the sectors above the image erased, and the Bluetooth record where asked.
std::vector<std::uint8_t> MakeBoxFlash(int firmware_version, BtRecordPlace place,
                                       const BtAddressBytes& address);

// Fills what the record at `record_address` leaves unused (after its name) with every byte value, 0x00 to
// 0xFF and round again: a block read of it then carries each value a line could mistake for a control byte.
void FillRecordTailWithEveryByteValue(std::vector<std::uint8_t>& flash, std::uint32_t record_address);

// Where `place` keeps the record; nothing for BtRecordPlace::None.
std::optional<std::uint32_t> BtRecordAddress(BtRecordPlace place);

}  // namespace tolvarine::sim
