// The chip's boot loader and its flash, driven through the virtual port with hand-written frames.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "firmware/crc32.h"
#include "firmware/firmware_image.h"
#include "sim/app_firmware_layout.h"
#include "sim/box.h"
#include "sim/host_end.h"

namespace tolvarine::sim {
namespace {

using test_support::Bytes;
using test_support::HostEnd;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using namespace std::chrono_literals;

// First ten bytes of a block read reply. The data starts at offset 15, which with 4096 bytes of
// flash gives the 4111 asked for below.
const Bytes kReadBlockHeader{0x04, 0x0E, 0xFF, 0x01, 0xE0, 0xFC, 0xF4, 0x06, 0x10, 0x09};

Bytes Head(const Bytes& bytes, std::size_t n) {
  // A reply shorter than n is returned whole, so the comparison fails cleanly and nothing is read
  // past the end.
  return Bytes(bytes.begin(), bytes.begin() + std::min(n, bytes.size()));
}

std::uint32_t CrcOfReply(const Bytes& reply) {
  // The checksum is the last four of the reply's eleven bytes.
  return static_cast<std::uint32_t>(test_support::ValueAt(reply, 7));
}

TEST(BoxBootLoader, HandshakeAndSetBaudSwitchTheLineToOneMegabaud) {
  SimulatedSetup setup;
  HostEnd host(setup);
  EXPECT_EQ(host.Exchange(test_support::kBootHandshake, 8).size(), 8u);
  EXPECT_EQ(setup.box.Mode(), BoxMode::BootLoader);
  EXPECT_TRUE(host.Exchange(test_support::kGetVersion, 33).empty());  // the application is gone

  // The reply to SetBaud1M still comes at the old rate; then only 1,000,000 baud is heard.
  const Bytes reply = host.Exchange(test_support::kSetBaud1M, 50);
  EXPECT_EQ(reply.size(), 50u);
  EXPECT_THAT(Head(reply, 7), ElementsAre(0x04, 0x0E, 0x2F, 0x01, 0xE0, 0xFC, 0x0F));
  // The box has already switched while the host has not, so the link check below goes unheard
  // until the host follows.
  EXPECT_EQ(setup.box.ListeningRate(), 1'000'000u);
  EXPECT_TRUE(host.Exchange(test_support::kLinkCheck, 8).empty());
  host.Configure(1'000'000);
  EXPECT_EQ(host.Exchange(test_support::kLinkCheck, 8).size(), 8u);
}

TEST(BoxBootLoader, RepliesHaveTheLengthsTheProgramWaitsFor) {
  SimulatedSetup setup;
  HostEnd host(setup);
  test_support::EnterBootLoaderAt1M(host);
  EXPECT_EQ(host.Exchange(test_support::kFlashStatusRead, 13).size(), 13u);
  EXPECT_EQ(host.Exchange(test_support::kFlashStatusClear, 13).size(), 13u);
  EXPECT_EQ(host.Exchange(test_support::FlashErase(0x20, 0xF1000), 16, 30).size(), 16u);
  EXPECT_EQ(host.Exchange(test_support::FlashWriteBlock(0xF1000, Bytes(4096, 0x00)), 15).size(), 15u);
  EXPECT_EQ(host.Exchange(test_support::kFlashCrc, 11, 300).size(), 11u);
  // This is 15 bytes ahead of the data plus the 4096 of the block.
  EXPECT_EQ(host.Exchange(test_support::FlashReadBlock(0xF1000), 4111).size(), 4111u);
  // Nothing is left over to be mistaken for the next reply.
  EXPECT_TRUE(host.Collect(1).empty());
}

TEST(BoxBootLoader, FlashEraseWriteReadAndChecksumAgree) {
  SimulatedSetup setup;
  HostEnd host(setup);
  test_support::EnterBootLoaderAt1M(host);

  // The address may lie anywhere in the block: 0x12345 erases from 0x10000 on.
  host.Exchange(test_support::FlashErase(0xD8, 0x12345), 16, 30);  // the 64 KiB block 0x10000-0x1FFFF
  // Read from the flash model itself, so the erase is checked without relying on the read frame.
  const auto erased = setup.box.Flash().Read(0x10000, NorFlash::kBlockSize);
  EXPECT_TRUE(std::all_of(erased.begin(), erased.end(), [](std::uint8_t b) { return b == 0xFF; }));

  // Programming only clears bits: two writes leave their AND.
  Bytes first(4096), second(4096);
  for (std::size_t i = 0; i < 4096; ++i) {
    first[i] = static_cast<std::uint8_t>(i * 7);
    // For i = 0x13, first is 0x85 and second 0xF3, which leaves 0x81 in flash.
    second[i] = static_cast<std::uint8_t>(0xF0 | (i & 0x0F));
  }
  host.Exchange(test_support::FlashWriteBlock(0x11000, first), 15);
  // No erase in between, or the first pattern would be gone. The block lies inside the 64 KiB
  // erased above, so the first write starts from all ones.
  host.Exchange(test_support::FlashWriteBlock(0x11000, second), 15);
  Bytes expected(4096);
  for (std::size_t i = 0; i < 4096; ++i) {
    expected[i] = first[i] & second[i];
  }

  const Bytes read = host.Exchange(test_support::FlashReadBlock(0x11000), 4111);
  ASSERT_EQ(read.size(), 4111u);
  EXPECT_EQ(Head(read, 10), kReadBlockHeader);
  EXPECT_EQ(Bytes(read.begin() + 15, read.end()), expected);

  const Bytes crc = host.Exchange(test_support::kFlashCrc, 11, 300);
  ASSERT_EQ(crc.size(), 11u);
  const auto flash = setup.box.Flash().Contents();
  // The frame's checksum covers only the first 0x7D000 bytes of flash. The block written at
  // 0x11000 is within them.
  EXPECT_EQ(CrcOfReply(crc), Crc32Jamcrc(flash.first(0x7D000)));
}

TEST(BoxBootLoader, ProgrammedImageChecksAndRunsAfterTheRebootPair) {
  SimulatedSetup setup(BoxConfig{.firmware_version = 0x612});
  HostEnd host(setup);
  test_support::EnterBootLoaderAt1M(host);
  const FirmwareImage& image = CarriedFirmwareImage();
  // Sixteen blocks of 64 KiB clear the whole range from 0 to 0xFFFFF.
  for (std::uint32_t i = 0; i < 16; ++i) {
    host.Exchange(test_support::FlashErase(0xD8, i * 0x10000), 16, 30);
  }
  // Block 252 goes to 0xFC000, so the image ends just below 0xFD000, where the current Bluetooth
  // record sits.
  for (int k = 1; k <= 252; ++k) {
    ASSERT_EQ(
        host.Exchange(test_support::FlashWriteBlock(static_cast<std::uint32_t>(k) * 0x1000, image.Block(k)),
                      15)
            .size(),
        15u);
  }
  // Block 0 holds the application header and goes last: until it is written the chip finds no
  // valid application and would stay in its boot loader.
  host.Exchange(test_support::FlashWriteBlock(0, image.Block(0)), 15);
  EXPECT_EQ(CrcOfReply(host.Exchange(test_support::kFlashCrc, 11, 300)), image.image_crc);

  host.Exchange(test_support::kReboot5A, 15);
  host.Exchange(test_support::kRebootA5, 5);
  // The restart puts the box back to 115,200 baud, so the host has to leave 1,000,000 as well.
  host.Configure(115'200);
  host.Wait(100ms);
  const VersionReply carried = MakeVersionReply(image.image_version);
  // The box was set up with 0x612, so the image's own version in the reply shows that the new
  // firmware is running.
  EXPECT_EQ(host.Exchange(test_support::kGetVersion, 33), Bytes(carried.begin(), carried.end()));
}

TEST(BoxBootLoader, WithoutAValidApplicationTheChipStaysInItsBootLoader) {
  SimulatedSetup setup;
  HostEnd host(setup);
  test_support::EnterBootLoaderAt1M(host);
  host.Exchange(test_support::FlashErase(0x20, 0x0000), 16, 30);  // the sector holding the application header
  host.Exchange(test_support::kReboot5A, 15);
  host.Exchange(test_support::kRebootA5, 5);
  host.Configure(115'200);
  host.Wait(100ms);
  EXPECT_TRUE(host.Exchange(test_support::kGetVersion, 33).empty());
  // Boot loader and application both answer the link check with eight bytes. Only the missing
  // version reply and the mode tell which of them is running.
  EXPECT_EQ(host.Exchange(test_support::kLinkCheck, 8).size(), 8u);
  EXPECT_EQ(setup.box.Mode(), BoxMode::BootLoader);
  EXPECT_EQ(setup.box.ListeningRate(), 115'200u);
}

TEST(BoxBootLoader, StoredBluetoothRecordSitsWhereConfigured) {
  struct Case {
    BtRecordPlace place;
    std::uint32_t address;
    bool found;
  };
  // Legacy is read at both addresses, to show that the record is in one place and not also in the
  // other.
  for (const Case c :
       {Case{BtRecordPlace::Current, 0xFD000, true}, Case{BtRecordPlace::Legacy, 0x7D000, true},
        Case{BtRecordPlace::Legacy, 0xFD000, false}, Case{BtRecordPlace::None, 0xFD000, false}}) {
    SimulatedSetup setup(BoxConfig{.bt_record = c.place, .bt_address = {0x3C, 0x05, 0x00, 0x0B, 0x04, 0x06}});
    HostEnd host(setup);
    test_support::EnterBootLoaderAt1M(host);
    const Bytes reply = host.Exchange(test_support::FlashReadBlock(c.address), 4111);
    ASSERT_EQ(reply.size(), 4111u);
    // Skips the 15 bytes ahead of the data, then takes the six address bytes and the 14 characters
    // of the name.
    const Bytes record(reply.begin() + 15, reply.begin() + 15 + 20);
    const Bytes expected{0x3C, 0x05, 0x00, 0x0B, 0x04, 0x06, 'T', 'o', 'l', 'v',
                         'a',  'r',  'i',  'n',  'e',  '(',  '5', '3', 'C', ')'};
    // Where no record is expected, any other content will do; it only has to differ.
    EXPECT_EQ(record == expected, c.found) << std::hex << c.address;
  }
}

TEST(BoxBootLoader, ReadBlockReplyLengthAndStrayBytesAreConfigurable) {
  BoxConfig config{.read_block_reply_length = 4110};
  // The rule names the block read alone, so the frames that enter the boot loader are answered as
  // usual.
  config.faults.rules.push_back({{.kind = FrameKind::FlashReadBlock}, {.stray_leading_bytes = 3}});
  SimulatedSetup setup(std::move(config));
  HostEnd host(setup);
  test_support::EnterBootLoaderAt1M(host);
  const Bytes reply = host.Exchange(test_support::FlashReadBlock(0xFD000), 4113);
  // The shortened reply of 4110 bytes plus three stray ones makes 4113.
  ASSERT_EQ(reply.size(), 4113u);
  EXPECT_EQ(Bytes(reply.begin() + 3, reply.begin() + 13), kReadBlockHeader);
}

TEST(BoxBootLoader, KickVariantsNeedTheSyncPath) {
  for (const auto behaviour :
       {HandshakeBehaviour::IgnoreUntilKick, HandshakeBehaviour::ShortReplyUntilKick}) {
    SimulatedSetup setup(BoxConfig{.handshake = behaviour, .handshake_short_reply = 3});
    HostEnd host(setup);
    const std::size_t short_reply = behaviour == HandshakeBehaviour::IgnoreUntilKick ? 0 : 3;
    EXPECT_EQ(host.Exchange(test_support::kBootHandshake, 8).size(), short_reply);
    // Asking again changes nothing: without the kick the answer stays the same.
    EXPECT_EQ(host.Exchange(test_support::kBootHandshake, 8).size(), short_reply);
    // Frames 5 ms apart get no answer, whatever the variant.
    for (int i = 0; i < 20; ++i) {
      host.Send(test_support::kBootHandshake);
      host.Wait(5ms);
    }
    EXPECT_EQ(host.Collect(100).size(), short_reply);  // the first of them came after a quiet line
    // All those handshakes have left the application running.
    EXPECT_EQ(setup.BoxNow().Mode(), BoxMode::Application);

    host.Send(test_support::kBootKick);
    // The kick is given time to work before the mode is read; after it the same handshake gets its
    // full eight bytes.
    host.Wait(60ms);
    EXPECT_EQ(setup.BoxNow().Mode(), BoxMode::BootLoader);
    EXPECT_EQ(host.Exchange(test_support::kBootHandshake, 8).size(), 8u);
    EXPECT_EQ(host.Exchange(test_support::kSetBaud1M, 50).size(), 50u);
  }
}

}  // namespace
}  // namespace tolvarine::sim
