/*
 * Pins the checksum routine to known results, then shows that feeding the bytes in two parts gives
 * the same value as one call.
 */
#include "firmware/crc32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tolvarine {
namespace {

// The span only views the text, so the text must outlive it.
std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(Crc32Jamcrc, MatchesTheCatalogueCheckValues) {
  struct Case {
    std::string_view input;
    std::uint32_t crc;
  };
  // The complement of the common CRC-32 of the same bytes (0xCBF43926 for "123456789").
  for (const Case& c : {Case{"", 0xFFFFFFFFu}, Case{"123456789", 0x340BC6D9u},
                        Case{"The quick brown fox jumps over the lazy dog", 0xBEB05CC6u}}) {
    EXPECT_EQ(Crc32Jamcrc(AsBytes(c.input)), c.crc) << '"' << c.input << '"';
  }
}

TEST(Crc32Jamcrc, PiecewiseEqualsWhole) {
  std::vector<std::uint8_t> bytes(1000);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The factor is odd, so the pattern runs through 256 different values before it repeats.
    bytes[i] = static_cast<std::uint8_t>(i * 131 + 7);
  }
  const std::uint32_t whole = Crc32Jamcrc(bytes);
  // Splits 0 and 1000 leave one part empty, which must not change the running value.
  for (const std::size_t split : {0u, 1u, 255u, 999u, 1000u}) {
    const std::span<const std::uint8_t> all(bytes);
    EXPECT_EQ(Crc32JamcrcUpdate(Crc32Jamcrc(all.first(split)), all.subspan(split)), whole) << split;
  }
}

}  // namespace
}  // namespace tolvarine
