#include "firmware/firmware_image.h"

#include <cstddef>

// The embedded bytes and their length, laid down by the assembler from the build's image file: their names
// are the assembler's symbols, not constants of ours.
// NOLINTBEGIN(readability-identifier-naming)
extern "C" {
extern const std::uint8_t tolvarine_firmware_image_data[];
extern const std::uint64_t tolvarine_firmware_image_size;
}
// NOLINTEND(readability-identifier-naming)

namespace tolvarine {

std::span<const std::uint8_t> FirmwareImage::Block(int k) const {
  if (k < 0 || k >= kImageBlockCount) {
    return {};
  }
  const std::size_t offset = static_cast<std::size_t>(k) * kImageBlockSize;
  if (image_data.size() < offset + kImageBlockSize) {
    return {};
  }
  return image_data.subspan(offset, kImageBlockSize);
}

const FirmwareImage& CarriedFirmwareImage() {
  static const FirmwareImage kImage{
      .image_version = kCarriedImageVersion,
      .image_crc = kCarriedImageCrc,
      .image_data = std::span<const std::uint8_t>(tolvarine_firmware_image_data,
                                                  static_cast<std::size_t>(tolvarine_firmware_image_size))};
  return kImage;
}

}  // namespace tolvarine
