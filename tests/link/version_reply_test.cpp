#include "link/version_reply.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tolvarine {
namespace {

std::optional<std::int32_t> Decode(const std::string& text) {
  return DecodeVersionReply(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

TEST(VersionReply, DecodesTheThreeDigitsAfterTheMarker) {
  struct Case {
    std::string reply;
    std::optional<std::int32_t> version;
  } cases[] = {
      {"TL Version = 704", 0x704},
      {"\r\nTL Version = 704 (stand-in)\r\n  ", 0x704},
      {"TL Version = 70G", 0x700},  // a character that is no digit counts as 0
      {"TL Version = aBf", 0xABF},
      {"TL Versionxyz012", 0x012},
      {"xxTL Version = 7", std::nullopt},  // digits would lie beyond the reply
      {"TL Version = 70", std::nullopt},   // one byte short
      {"TL VERSION = 704", std::nullopt},
      {"", std::nullopt},
      {"TL Version = 1..TL Version = 222", 0x100},  // the first marker wins
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Decode(c.reply), c.version) << c.reply;
  }
}

}  // namespace
}  // namespace tolvarine
