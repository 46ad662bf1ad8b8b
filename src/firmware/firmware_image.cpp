#include "firmware/firmware_image.h"

#include <cstddef>

// The embedded bytes and their length, laid down by the assembler from the build's image file.
extern "C" {
extern const std::uint8_t tolvarine_firmware_image_data[];
extern const std::uint64_t tolvarine_firmware_image_size;
}

namespace tolvarine {

std::span<const std::uint8_t> FirmwareImage::Block(int k) const {
  if (k < 0 || k >= ImageBlockCount) {
    return {};
  }
  const std::size_t offset = static_cast<std::size_t>(k) * ImageBlockSize;
  if (image_data.size() < offset + ImageBlockSize) {
    return {};
  }
  return image_data.subspan(offset, ImageBlockSize);
}

const FirmwareImage& CarriedFirmwareImage() {
  static const FirmwareImage image{
      CarriedImageVersion, CarriedImageCrc,
      std::span<const std::uint8_t>(tolvarine_firmware_image_data,
                                    static_cast<std::size_t>(tolvarine_firmware_image_size))};
  return image;
}

}  // namespace tolvarine
