#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tolvarine::web {

inline constexpr std::size_t kSha256Size = 32;

// The SHA-256 of the whole carried image, written by the build from the image it carries
// (tools/write_firmware_digest.cmake). The page takes a fetched image only when its digest is this one.
extern const std::array<std::uint8_t, kSha256Size> kFirmwareImageSha256;

}  // namespace tolvarine::web
