#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tolvarine::sim {

// The box's 1 MiB serial NOR flash. Erasing sets bytes to 0xFF; programming can only clear bits, so a byte
// written twice holds the AND of both values. Addresses wrap around at the end like the chip's address
// counter.
class NorFlash {
 public:
  static constexpr std::size_t kSize = 0x100000;
  static constexpr std::size_t kSectorSize = 0x1000;  // the 4 KiB erase unit
  static constexpr std::size_t kBlockSize = 0x10000;  // the 64 KiB erase unit

  NorFlash();
  // Contents for address 0 upwards; a shorter span leaves the rest erased, a longer one is cut at 1 MiB.
  explicit NorFlash(std::span<const std::uint8_t> contents);

  // Erase the 64 KiB block, or the 4 KiB sector, that holds the address.
  void EraseBlock(std::uint32_t address);
  void EraseSector(std::uint32_t address);
  void Program(std::uint32_t address, std::span<const std::uint8_t> bytes);

  [[nodiscard]] std::vector<std::uint8_t> Read(std::uint32_t address, std::size_t count) const;
  // CRC-32/JAMCRC over first..last inclusive, as the boot loader reports it; ranges end at the end of the
  // flash.
  [[nodiscard]] std::uint32_t Checksum(std::uint32_t first, std::uint32_t last) const;
  [[nodiscard]] std::span<const std::uint8_t> Contents() const { return bytes_; }

 private:
  void Erase(std::uint32_t address, std::size_t unit);

  std::vector<std::uint8_t> bytes_;
};

}  // namespace tolvarine::sim
