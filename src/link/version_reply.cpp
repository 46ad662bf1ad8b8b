/*
 * Searches a reply byte by byte for the version marker and turns the three digits behind it into
 * one number.
 */
#include "link/version_reply.h"

#include <algorithm>
#include <string_view>

namespace tolvarine {
namespace {

constexpr std::string_view kMarker = "TL Version";
constexpr std::size_t kFirstDigit = 13;
constexpr std::size_t kSpan = 16;  // the marker, three unexamined bytes, three digits

std::int32_t HexDigitValue(std::uint8_t c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return 0;
}

}  // namespace

std::optional<std::int32_t> DecodeVersionReply(std::span<const std::uint8_t> reply) {
  if (reply.size() < kSpan) {
    return std::nullopt;
  }
  // The bound keeps the digit reads below inside the reply as well as the marker comparison.
  for (std::size_t p = 0; p + kSpan <= reply.size(); ++p) {
    if (!std::equal(kMarker.begin(), kMarker.end(), reply.begin() + static_cast<std::ptrdiff_t>(p))) {
      continue;
    }
    const std::size_t d = p + kFirstDigit;
    // The digits '2', '1', '0' give 2 * 256 + 1 * 16 + 0 = 528, which is 0x210.
    return HexDigitValue(reply[d]) * 256 + HexDigitValue(reply[d + 1]) * 16 + HexDigitValue(reply[d + 2]);
  }
  return std::nullopt;
}

}  // namespace tolvarine
