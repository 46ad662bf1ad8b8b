#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace tolvarine {

// Firmware from this version on has the settings the Setting command reads and writes.
inline constexpr std::int32_t kFirstVersionWithSettings = 0x200;

// Finds "TL Version" in a reply and decodes the three hexadecimal digits 13 to 15 bytes after its start
// (characters that are no hexadecimal digit count as 0). Only positions whose sixteen bytes lie inside
// `reply` are searched; the first match wins. Nullopt when there is no marker.
std::optional<std::int32_t> DecodeVersionReply(std::span<const std::uint8_t> reply);

}  // namespace tolvarine
