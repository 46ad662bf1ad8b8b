#include "sim/nor_flash.h"

#include <algorithm>

#include "firmware/crc32.h"

namespace tolvarine::sim {

namespace {

std::size_t Wrap(std::size_t address) {
  return address & (NorFlash::kSize - 1);
}

}  // namespace

NorFlash::NorFlash() : bytes_(kSize, 0xFF) {}

NorFlash::NorFlash(std::span<const std::uint8_t> contents) : NorFlash() {
  std::copy_n(contents.begin(), std::min(contents.size(), kSize), bytes_.begin());
}

void NorFlash::EraseBlock(std::uint32_t address) {
  Erase(address, kBlockSize);
}

void NorFlash::EraseSector(std::uint32_t address) {
  Erase(address, kSectorSize);
}

void NorFlash::Erase(std::uint32_t address, std::size_t unit) {
  const std::size_t start = Wrap(address) & ~(unit - 1);
  std::fill_n(bytes_.begin() + static_cast<std::ptrdiff_t>(start), unit, std::uint8_t{0xFF});
}

void NorFlash::Program(std::uint32_t address, std::span<const std::uint8_t> bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes_[Wrap(address + i)] &= bytes[i];
  }
}

std::vector<std::uint8_t> NorFlash::Read(std::uint32_t address, std::size_t count) const {
  std::vector<std::uint8_t> out(count);
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = bytes_[Wrap(address + i)];
  }
  return out;
}

std::uint32_t NorFlash::Checksum(std::uint32_t first, std::uint32_t last) const {
  if (first > last || first >= kSize) {
    return kCrc32JamcrcInit;
  }
  const std::size_t end = std::min<std::size_t>(std::size_t{last} + 1, kSize);
  return Crc32Jamcrc(std::span<const std::uint8_t>(bytes_).subspan(first, end - first));
}

}  // namespace tolvarine::sim
