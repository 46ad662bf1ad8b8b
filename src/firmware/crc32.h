#pragma once

#include <cstdint>
#include <span>

namespace tolvarine {

// The checksum the box's boot loader reports over a flash range: CRC-32 with the reflected polynomial
// 0xEDB88320, register preset to 0xFFFFFFFF and no final inversion (the complement of the common CRC-32).
inline constexpr std::uint32_t kCrc32JamcrcInit = 0xFFFFFFFFu;

// Without a final inversion the running register is itself the checksum, so a checksum over a + b is
// Crc32JamcrcUpdate(Crc32Jamcrc(a), b); start from kCrc32JamcrcInit to checksum a range piece by piece.
std::uint32_t Crc32JamcrcUpdate(std::uint32_t crc, std::span<const std::uint8_t> bytes);

std::uint32_t Crc32Jamcrc(std::span<const std::uint8_t> bytes);

}  // namespace tolvarine
