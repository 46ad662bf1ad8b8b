#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "link/flash_layout.h"

namespace tolvarine {

// How the image maps onto the box's flash: byte n of the image goes to flash address n.
inline constexpr int kImageBlockCount = 254;  // blocks held by an image, 0 to 253
inline constexpr int kImageBlockSize = 4096;  // one flash sector; a block is written as one payload
inline constexpr int kProgramBlockCount =
    253;  // blocks 0 to 252 are written; block 253 never leaves the program
inline constexpr std::size_t kImageSize = static_cast<std::size_t>(kImageBlockCount) * kImageBlockSize;

// The image the program carries. The build checks that the bytes it embeds have exactly this checksum, so
// replacing the image means changing both numbers here (see docs/firmware-image.md).
inline constexpr std::int32_t kCarriedImageVersion = 0x704;  // three hex digits: 7.04
inline constexpr std::uint32_t kCarriedImageCrc = 0xDF70C179u;

// A firmware image and what the box must report once it holds it. A plain value: tests build their own
// (a wrong checksum, a smaller image) and hand them to the code that programs the box.
struct FirmwareImage {
  std::int32_t image_version = 0;  // same encoding as the version the box reports
  std::uint32_t image_crc = 0;     // checksum of flash 0 to kCrcRangeEnd once the image is programmed
  std::span<const std::uint8_t> image_data;

  // The kImageBlockSize bytes of block k, sent exactly as stored; empty when the image does not hold block k.
  [[nodiscard]] std::span<const std::uint8_t> Block(int k) const;
};

// The image compiled into the program; its bytes live for the whole run.
const FirmwareImage& CarriedFirmwareImage();

}  // namespace tolvarine
