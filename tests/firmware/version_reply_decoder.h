#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

// What the host reads from a "/v" reply: the first "TL Version" whose three digits, 13 to 15 characters on,
// lie in the reply; each digit counts by its hex value, any other character as 0. Written apart from the
// program's own decoder so that the image and the simulated box are checked against the rule itself.
inline std::optional<int> DecodeVersionReply(std::span<const std::uint8_t> reply) {
  constexpr const char* kMarker = "TL Version";
  const auto digit = [](std::uint8_t c) {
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
  };
  for (std::size_t p = 0; p + 16 <= reply.size(); ++p) {
    if (std::memcmp(reply.data() + p, kMarker, 10) == 0) {
      return digit(reply[p + 13]) * 256 + digit(reply[p + 14]) * 16 + digit(reply[p + 15]);
    }
  }
  return std::nullopt;
}
