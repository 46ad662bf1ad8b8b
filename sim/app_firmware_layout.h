#pragma once

// Where the box's application firmware keeps what it says about itself, shared by the image generator (which
// writes it) and the simulated box (which reads it from its flash after a restart). The header sits inside
// flash block 0, which the update writes last: a box whose block 0 is erased or half written has no valid
// application and stays in its boot loader.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tolvarine::sim {

inline constexpr std::size_t kAppHeaderOffset = 0x100;
inline constexpr std::string_view kAppHeaderMagic = "TLVAPP01";
inline constexpr std::size_t kVersionReplySize = 33;  // the application's reply to "/v", byte for byte
inline constexpr std::size_t kVersionReplyOffset = kAppHeaderOffset + kAppHeaderMagic.size();
inline constexpr std::size_t kAppHeaderSize = kAppHeaderMagic.size() + kVersionReplySize;

// The reply's text; the three hex digits of the version stand 13 characters after the start of "TL Version".
inline constexpr std::string_view kVersionReplyText = "\r\nTL Version = 704 (stand-in)\r\n> ";
inline constexpr std::size_t kVersionDigitsOffset = kVersionReplyText.find("TL Version") + 13;
static_assert(kVersionReplyText.size() == kVersionReplySize);
static_assert(kVersionReplyText.substr(kVersionDigitsOffset, 3) == "704");

using VersionReply = std::array<std::uint8_t, kVersionReplySize>;

// The "/v" reply of firmware with the given version: the low 12 bits as three upper-case hex digits.
inline VersionReply MakeVersionReply(int version) {
  VersionReply reply{};
  std::copy(kVersionReplyText.begin(), kVersionReplyText.end(), reply.begin());
  constexpr std::string_view kHexDigits = "0123456789ABCDEF";
  for (std::size_t i = 0; i < 3; ++i) {
    const auto nibble = (static_cast<unsigned>(version) >> (4 * (2 - i))) & 0xFu;
    reply[kVersionDigitsOffset + i] = static_cast<std::uint8_t>(kHexDigits[nibble]);
  }
  return reply;
}

// The reply stored in flash, or nothing when the flash holds no application header.
inline std::optional<VersionReply> VersionReplyFromFlash(std::span<const std::uint8_t> flash) {
  if (flash.size() < kAppHeaderOffset + kAppHeaderSize) {
    return std::nullopt;
  }
  const auto magic = flash.subspan(kAppHeaderOffset, kAppHeaderMagic.size());
  if (!std::equal(magic.begin(), magic.end(), kAppHeaderMagic.begin())) {
    return std::nullopt;
  }
  VersionReply reply{};
  const auto stored = flash.subspan(kVersionReplyOffset, kVersionReplySize);
  std::copy(stored.begin(), stored.end(), reply.begin());
  return reply;
}

}  // namespace tolvarine::sim
