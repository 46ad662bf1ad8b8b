/*
 * Checks the image built into the program: its size, version and checksum, how it is cut into
 * 4096-byte blocks, and that the blocks can be told apart. The update tests lean on these
 * properties when they look for a block in the frames sent or in the box's flash.
 */
#include "firmware/firmware_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "firmware/version_reply_decoder.h"
#include "sim/app_firmware_layout.h"

namespace tolvarine {
namespace {

constexpr std::string_view kNeverSentPattern = "BLOCK-253-NEVER-SENT";

// Bit by bit, sharing nothing with the program's table-driven routine.
std::uint32_t BitwiseJamcrc(std::span<const std::uint8_t> bytes) {
  // Starts from all ones and returns the register without a final inversion, which is what
  // separates this checksum from the common CRC-32.
  std::uint32_t reg = 0xFFFFFFFFu;
  for (const std::uint8_t byte : bytes) {
    for (int bit = 0; bit < 8; ++bit) {
      // Bits enter lowest first, matching the reflected polynomial and the right shift.
      const bool feedback = ((reg ^ (byte >> bit)) & 1u) != 0;
      reg = (reg >> 1) ^ (feedback ? 0xEDB88320u : 0u);
    }
  }
  return reg;
}

std::string AsText(std::span<const std::uint8_t> bytes) {
  return {bytes.begin(), bytes.end()};
}

TEST(CarriedFirmwareImage, HasTheStatedSizeVersionAndChecksum) {
  const FirmwareImage& image = CarriedFirmwareImage();
  EXPECT_EQ(image.image_version, 0x704);
  EXPECT_EQ(image.image_crc, 0xDF70C179u);
  ASSERT_EQ(image.image_data.size(), 0xFE000u);
  EXPECT_EQ(BitwiseJamcrc(image.image_data.first(kCrcRangeEnd + 1)), image.image_crc);
}

TEST(CarriedFirmwareImage, BlocksAreConsecutiveSlicesOfTheImage) {
  const FirmwareImage& image = CarriedFirmwareImage();
  for (int k = 0; k < kImageBlockCount; ++k) {
    const auto block = image.Block(k);
    ASSERT_EQ(block.size(), 4096u) << k;
    // Comparing pointers, not contents, proves that a block is a view into the image and no copy.
    EXPECT_EQ(block.data(), image.image_data.data() + k * 4096) << k;
  }
  EXPECT_TRUE(image.Block(-1).empty());
  EXPECT_TRUE(image.Block(kImageBlockCount).empty());

  // One byte short of three blocks: block 2 must come back empty, not as a piece of 4095 bytes.
  const FirmwareImage short_image{0x704, 0, image.image_data.first(3 * 4096 - 1)};
  EXPECT_EQ(short_image.Block(1).size(), 4096u);
  EXPECT_TRUE(short_image.Block(2).empty());
}

TEST(CarriedFirmwareImage, EveryBlockIsDistinguishable) {
  const FirmwareImage& image = CarriedFirmwareImage();
  std::set<std::string> seen;
  for (int k = 0; k < kImageBlockCount; ++k) {
    // insert reports false for a block whose bytes are already in the set.
    EXPECT_TRUE(seen.insert(AsText(image.Block(k))).second) << "block " << k << " repeats an earlier one";
  }
}

TEST(CarriedFirmwareImage, OnlyBlock253CarriesTheNeverSentPattern) {
  const FirmwareImage& image = CarriedFirmwareImage();
  const std::string last = AsText(image.Block(253));
  // The pattern has 20 characters and 4096 is no multiple of 20, so the last repetition breaks off
  // after 16.
  for (std::size_t i = 0; i < last.size(); ++i) {
    ASSERT_EQ(last[i], kNeverSentPattern[i % kNeverSentPattern.size()]) << "offset " << i;
  }
  // So that finding "NEVER-SENT" anywhere in the box's flash proves block 253 went out.
  const std::string sent = AsText(image.image_data.first(kProgramBlockCount * 4096));
  EXPECT_EQ(sent.find("NEVER-SENT"), std::string::npos);
}

TEST(CarriedFirmwareImage, ApplicationHeaderReportsTheImageVersion) {
  const FirmwareImage& image = CarriedFirmwareImage();
  const auto reply = sim::VersionReplyFromFlash(image.image_data);
  ASSERT_TRUE(reply.has_value());
  // Decodes the reply built from the image's own header, so the header and the stated version
  // cannot drift apart.
  EXPECT_EQ(DecodeVersionReply(*reply), image.image_version);
  // The header lies in block 0, which the update writes last.
  EXPECT_LE(sim::kAppHeaderOffset + sim::kAppHeaderSize, static_cast<std::size_t>(kImageBlockSize));
}

}  // namespace
}  // namespace tolvarine
