#include "sim/app_firmware_layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "firmware/version_reply_decoder.h"

namespace tolvarine::sim {
namespace {

TEST(MakeVersionReply, SpellsTheVersionWhereTheHostReadsIt) {
  struct Case {
    int version;
    int decoded;
  };
  // Only the low 12 bits fit in three digits.
  for (const Case& c : {Case{0x704, 0x704}, Case{0x2FF, 0x2FF}, Case{0xABC, 0xABC}, Case{0x1305, 0x305}}) {
    EXPECT_EQ(DecodeVersionReply(MakeVersionReply(c.version)), c.decoded) << std::hex << c.version;
  }
}

TEST(VersionReplyFromFlash, NeedsTheWholeHeaderWithItsMagic) {
  std::vector<std::uint8_t> flash(0x1000, 0xFF);
  EXPECT_FALSE(VersionReplyFromFlash(flash).has_value()) << "erased flash";

  std::copy(kAppHeaderMagic.begin(), kAppHeaderMagic.end(), flash.begin() + kAppHeaderOffset);
  const auto written = MakeVersionReply(0x703);
  std::copy(written.begin(), written.end(), flash.begin() + kVersionReplyOffset);
  EXPECT_EQ(VersionReplyFromFlash(flash), written);

  EXPECT_FALSE(
      VersionReplyFromFlash(std::span(flash).first(kAppHeaderOffset + kAppHeaderSize - 1)).has_value())
      << "header cut short";
  flash[kAppHeaderOffset + 7] = '2';
  EXPECT_FALSE(VersionReplyFromFlash(flash).has_value()) << "other magic";
}

}  // namespace
}  // namespace tolvarine::sim
