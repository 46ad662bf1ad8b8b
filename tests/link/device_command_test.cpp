#include "link/device_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

namespace tolvarine {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Build(DeviceCommand code, const FrameArgs& args = {}) {
  FrameBuffer buffer{};
  const std::size_t length = BuildFrame(code, args, buffer);
  return {buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(length)};
}

struct FrameCase {
  const char* name;
  DeviceCommand code;
  FrameArgs args;
  Bytes bytes;
  int expected_reply;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const FrameCase& c, std::ostream* os) {
  *os << c.name;
}

class EveryFrame : public testing::TestWithParam<FrameCase> {};

TEST_P(EveryFrame, IsBuiltByteForByteWithItsReplyLength) {
  const FrameCase& c = GetParam();
  EXPECT_EQ(Build(c.code, c.args), c.bytes);
  EXPECT_EQ(ExpectedReplyLength(c.code), c.expected_reply);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, EveryFrame,
    testing::Values(
        FrameCase{"LinkCheck", DeviceCommand::LinkCheck, {}, {0x01, 0xE0, 0xFC, 0x01, 0x00}, 8},
        FrameCase{"BootHandshake", DeviceCommand::BootHandshake, {}, {0x01, 0xE0, 0xFC, 0x02, 0xAA, 0x55}, 8},
        FrameCase{"SyncBurst", DeviceCommand::SyncBurst, {}, {0x01, 0xE0, 0xFC, 0x02, 0xAA, 0x55}, 0},
        FrameCase{"SyncTail", DeviceCommand::SyncTail, {}, {0x01, 0xE0, 0xFC, 0x02, 0xAA, 0x55}, 0},
        FrameCase{"BootKick",
                  DeviceCommand::BootKick,
                  {},
                  {0x01, 0xE0, 0xFC, 0x05, 0xFE, 0x95, 0x27, 0x95, 0x27},
                  0},
        FrameCase{"SetBaud1M",
                  DeviceCommand::SetBaud1M,
                  {},
                  {0x01, 0xE0, 0xFC, 0x06, 0x0F, 0x40, 0x42, 0x0F, 0x00, 0x0F},
                  50},
        FrameCase{"RebootWrite5A",
                  DeviceCommand::RebootWrite5A,
                  {},
                  {0x01, 0xE0, 0xFC, 0x09, 0x01, 0x00, 0x80, 0xF4, 0x00, 0x01, 0x00, 0x5A, 0x00},
                  15},
        FrameCase{"RebootWriteA5",
                  DeviceCommand::RebootWriteA5,
                  {},
                  {0x01, 0xE0, 0xFC, 0x09, 0x01, 0x00, 0x80, 0xF4, 0x00, 0x01, 0x00, 0xA5, 0x00},
                  5},
        FrameCase{"FlashStatusRead",
                  DeviceCommand::FlashStatusRead,
                  {},
                  {0x01, 0xE0, 0xFC, 0xFF, 0xF4, 0x02, 0x00, 0x0C, 0x05},
                  13},
        FrameCase{"FlashStatusClear",
                  DeviceCommand::FlashStatusClear,
                  {},
                  {0x01, 0xE0, 0xFC, 0xFF, 0xF4, 0x03, 0x00, 0x0D, 0x01, 0x00},
                  13},
        FrameCase{"FlashEraseSector",
                  DeviceCommand::FlashErase,
                  {.erase_opcode = kEraseSector4K, .address = 0xF1000},
                  {0x01, 0xE0, 0xFC, 0xFF, 0xF4, 0x06, 0x00, 0x0F, 0x20, 0x00, 0x10, 0x0F, 0x00},
                  16},
        FrameCase{"FlashEraseBlock",
                  DeviceCommand::FlashErase,
                  {.erase_opcode = kEraseBlock64K, .address = 0xF0000},
                  {0x01, 0xE0, 0xFC, 0xFF, 0xF4, 0x06, 0x00, 0x0F, 0xD8, 0x00, 0x00, 0x0F, 0x00},
                  16},
        FrameCase{"FlashCrc",
                  DeviceCommand::FlashCrc,
                  {},
                  {0x01, 0xE0, 0xFC, 0x09, 0x10, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xCF, 0x07, 0x00},
                  11},
        FrameCase{"FlashReadBlock",
                  DeviceCommand::FlashReadBlock,
                  {.address = 0xFD000},
                  {0x01, 0xE0, 0xFC, 0xFF, 0xF4, 0x05, 0x00, 0x09, 0x00, 0xD0, 0x0F, 0x00},
                  4110},
        FrameCase{"DebugOff", DeviceCommand::DebugOff, {}, {0x2F, 0x71}, 0},
        FrameCase{"GetVersion", DeviceCommand::GetVersion, {}, {0x2F, 0x76}, 33},
        FrameCase{"DebugOn", DeviceCommand::DebugOn, {}, {0x2F, 0x64}, 0},
        // ParameterSequence 257 puts its low byte, 1, into the frame.
        FrameCase{"GetParameter",
                  DeviceCommand::GetParameter,
                  {.sequence = static_cast<std::uint8_t>(257), .parameter_id = 9},
                  {0x58, 0x53, 0x03, 0x01, 0x03, 0x09, 0x00},
                  10},
        FrameCase{"SetParameter",
                  DeviceCommand::SetParameter,
                  {.sequence = 1, .parameter_id = 8, .value = 2},
                  {0x58, 0x53, 0x07, 0x01, 0x83, 0x08, 0x02, 0x00, 0x00, 0x00},
                  10}),
    [](const testing::TestParamInfo<FrameCase>& param_info) { return std::string(param_info.param.name); });

TEST(DeviceCommandFrames, BlockWritesCarryTheirAddressAndTheWhole4096BytePayload) {
  Bytes payload(kFlashPayloadSize);
  std::iota(payload.begin(), payload.end(), std::uint8_t{0});

  const Bytes block = Build(DeviceCommand::FlashWriteBlock, {.address = 0x1000, .payload = payload});
  ASSERT_EQ(block.size(), 4108u);
  EXPECT_THAT(Bytes(block.begin(), block.begin() + 12),
              testing::ElementsAre(0x01, 0xE0, 0xFC, 0xFF, 0xF4, 0x05, 0x10, 0x07, 0x00, 0x10, 0x00, 0x00));
  EXPECT_EQ(Bytes(block.begin() + 12, block.end()), payload);

  const Bytes info = Build(DeviceCommand::WriteBtInfo, {.address = 0x1234, .payload = payload});
  ASSERT_EQ(info.size(), 4108u);
  EXPECT_THAT(Bytes(info.begin(), info.begin() + 12),
              testing::ElementsAre(0x01, 0xE0, 0xFC, 0xFF, 0xF4, 0x05, 0x10, 0x07, 0x00, 0xD0, 0x0F, 0x00));
}

TEST(DeviceCommandFrames, AShortPayloadIsPaddedWithErasedBytes) {
  const Bytes payload = {1, 2, 3};
  const Bytes block = Build(DeviceCommand::FlashWriteBlock, {.address = 0, .payload = payload});
  ASSERT_EQ(block.size(), 4108u);
  EXPECT_EQ(block[12], 1);
  EXPECT_EQ(block[14], 3);
  EXPECT_EQ(block[15], 0xFF);
  EXPECT_EQ(block.back(), 0xFF);
}

TEST(DeviceCommandFrames, CodesThatNameNoFrameBuildNothing) {
  for (int code : {0, 6, 8, 16, 19, 20, 26, -1}) {
    EXPECT_TRUE(Build(static_cast<DeviceCommand>(code)).empty()) << code;
    EXPECT_EQ(ExpectedReplyLength(static_cast<DeviceCommand>(code)), 0) << code;
  }
}

}  // namespace
}  // namespace tolvarine
