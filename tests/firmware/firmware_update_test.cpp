#include "firmware/firmware_update.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "firmware/crc32.h"
#include "firmware/flash_programming.h"
#include "firmware/update_fixture.h"

namespace tolvarine {
namespace {

using sim::FrameKind;
using test_support::Bytes;
using test_support::SentFrame;
using test_support::UpdateFixture;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr std::uint32_t k115k = 115'200;
constexpr std::uint32_t k1M = 1'000'000;

Bytes Le32(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
          static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

Bytes Join(Bytes head, std::span<const std::uint8_t> tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

Bytes EraseFrame(std::uint8_t opcode, std::uint32_t address) {
  return Join({0x01, 0xE0, 0xFC, 0xFF, 0xF4, 0x06, 0x00, 0x0F, opcode}, Le32(address));
}

Bytes WriteFrame(std::uint32_t address, std::span<const std::uint8_t> payload) {
  return Join(Join({0x01, 0xE0, 0xFC, 0xFF, 0xF4, 0x05, 0x10, 0x07}, Le32(address)), payload);
}

const Bytes kLinkCheck = {0x01, 0xE0, 0xFC, 0x01, 0x00};
const Bytes kHandshake = {0x01, 0xE0, 0xFC, 0x02, 0xAA, 0x55};
const Bytes kSetBaud = {0x01, 0xE0, 0xFC, 0x06, 0x0F, 0x40, 0x42, 0x0F, 0x00, 0x0F};
const Bytes kStatusRead = {0x01, 0xE0, 0xFC, 0xFF, 0xF4, 0x02, 0x00, 0x0C, 0x05};
const Bytes kStatusClear = {0x01, 0xE0, 0xFC, 0xFF, 0xF4, 0x03, 0x00, 0x0D, 0x01, 0x00};
const Bytes kCrc = {0x01, 0xE0, 0xFC, 0x09, 0x10, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xCF, 0x07, 0x00};
const Bytes kReboot5A = {0x01, 0xE0, 0xFC, 0x09, 0x01, 0x00, 0x80, 0xF4, 0x00, 0x01, 0x00, 0x5A, 0x00};
const Bytes kRebootA5 = {0x01, 0xE0, 0xFC, 0x09, 0x01, 0x00, 0x80, 0xF4, 0x00, 0x01, 0x00, 0xA5, 0x00};

Bytes ReadBlockFrame(std::uint32_t address) {
  return Join({0x01, 0xE0, 0xFC, 0xFF, 0xF4, 0x05, 0x00, 0x09}, Le32(address));
}

// The frames of one pass that reaches the box's boot loader at once, reads the stored record at `record_at`
// and programs the image with the record for `address`, up to and with the checksum.
std::vector<SentFrame> ProgrammingFrames(std::uint32_t record_at, const BtAddressBytes& address) {
  std::vector<SentFrame> frames = {
      {kLinkCheck, k115k}, {kHandshake, k115k}, {kSetBaud, k115k}, {ReadBlockFrame(record_at), k1M},
      {kStatusRead, k1M},  {kStatusClear, k1M}, {kStatusRead, k1M}};
  for (std::uint32_t i = 0; i < 16; ++i) {
    frames.push_back({EraseFrame(0xD8, i * 0x10000), k1M});
  }
  for (std::uint32_t i = 0; i < 14; ++i) {
    frames.push_back({EraseFrame(0x20, 0xF0000 + i * 0x1000), k1M});
  }
  for (int k = 1; k <= 252; ++k) {
    frames.push_back(
        {WriteFrame(static_cast<std::uint32_t>(k) * 0x1000, CarriedFirmwareImage().Block(k)), k1M});
  }
  frames.push_back({WriteFrame(0xFD000, BuildBtInfoRecord(address)), k1M});
  frames.push_back({WriteFrame(0, CarriedFirmwareImage().Block(0)), k1M});
  frames.push_back({kCrc, k1M});
  return frames;
}

// Retries of one frame collapsed into one, to compare sequences whose retries depend on the box's timing.
std::vector<SentFrame> WithoutRepeats(std::vector<SentFrame> frames) {
  frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
  return frames;
}

TEST(FirmwareUpdate, ProgramsTheImageFrameByFrameAndRestartsTheBoxIntoIt) {
  UpdateFixture f({.firmware_version = 0x703});
  EXPECT_EQ(RunFirmwareUpdate(f.session, CarriedFirmwareImage()).outcome, UpdateOutcome::Done);

  const std::vector<SentFrame> sent = f.Sent();
  const std::vector<SentFrame> programming = ProgrammingFrames(kBtInfoAddress, f.box_address);
  ASSERT_GE(sent.size(), programming.size());
  for (std::size_t i = 0; i < programming.size(); ++i) {
    ASSERT_EQ(sent[i], programming[i]) << "frame " << i;
  }
  // The spot checks the frame layout is known by.
  EXPECT_EQ(programming[7 + 17].bytes,
            (Bytes{0x01, 0xE0, 0xFC, 0xFF, 0xF4, 0x06, 0x00, 0x0F, 0x20, 0x00, 0x10, 0x0F, 0x00}));
  EXPECT_THAT(Bytes(programming[37].bytes.begin(), programming[37].bytes.begin() + 12),
              ElementsAre(0x01, 0xE0, 0xFC, 0xFF, 0xF4, 0x05, 0x10, 0x07, 0x00, 0x10, 0x00, 0x00));
  EXPECT_EQ(programming[37 + 251].bytes.size(), 4108u);
  EXPECT_THAT(Bytes(programming[37 + 251].bytes.begin() + 8, programming[37 + 251].bytes.begin() + 12),
              ElementsAre(0x00, 0xC0, 0x0F, 0x00));

  const std::vector<SentFrame> restart(sent.begin() + static_cast<std::ptrdiff_t>(programming.size()),
                                       sent.end());
  EXPECT_EQ(
      WithoutRepeats(restart),
      (std::vector<SentFrame>{{kReboot5A, k1M}, {kRebootA5, k1M}, {kReboot5A, k115k}, {kRebootA5, k115k}}));

  // Nothing of block 253 ever leaves the program.
  const auto block_253 = CarriedFirmwareImage().Block(253);
  for (const SentFrame& frame : sent) {
    EXPECT_EQ(std::search(frame.bytes.begin(), frame.bytes.end(), block_253.begin(), block_253.begin() + 64),
              frame.bytes.end());
  }

  EXPECT_THAT(f.Lines(),
              ElementsAre(" Start the programming: ", " Check Device ...", " Get correct response at 0",
                          "\t Device BT address : 53C", " Erase flash ..........", " Done",
                          " Write flash ..........", " Done", " Verify flash ..........", " Done",
                          " BT address (53c). ", " Reboot MCU ", " ", " Success ", " "));
  EXPECT_TRUE(f.FlashHoldsUpdate(CarriedFirmwareImage(), f.box_address));
  EXPECT_FALSE(f.sim.driver.IsOpen("COM5"));
  f.sim.clock.Sleep(std::chrono::milliseconds(100));
  EXPECT_EQ(f.sim.BoxNow().RunningVersion(), 0x704);
}

// Brings the box into its boot loader at 1,000,000 baud, as the update has it before reading; answers the
// log's line count then.
int EnterBootLoader(UpdateFixture& f) {
  EXPECT_EQ(EnterBootMode(f.session), UpdateFailure::None());
  return f.log.LineCount();
}

TEST(ReadStoredBtAddress, FindsTheRecordWhereverTheReplyHeaderStandsWithinTheSearch) {
  for (std::size_t stray = 0; stray <= 60; ++stray) {
    UpdateFixture f;
    const int mark = EnterBootLoader(f);
    f.Fault(FrameKind::FlashReadBlock, {.stray_leading_bytes = stray});
    const bool found = stray <= 49;
    EXPECT_EQ(ReadStoredBtAddress(f.session), found) << stray;
    if (found) {
      EXPECT_THAT(f.LinesSince(mark),
                  ElementsAre(" Check Device ...", " Get correct response at " + std::to_string(stray),
                              "\t Device BT address : 53C"));
      EXPECT_EQ(f.session.BtAddress().Bytes(), f.box_address);
      EXPECT_EQ(f.session.BtAddress().Origin(), BtAddressOrigin::Box);
    } else {
      EXPECT_THAT(f.LinesSince(mark), ElementsAre(" Check Device ...", " Device has NO stored BT address. "));
      EXPECT_EQ(f.session.BtAddress().Bytes(), BoxBtAddress::kInitial);
    }
  }
}

TEST(ReadStoredBtAddress, JudgesRepliesAndRecordsOfEveryKind) {
  struct Case {
    const char* what;
    sim::BoxConfig box;
    sim::FrameFault fault;
    bool result;
    std::vector<std::string> lines;
    std::uint32_t read_at = kBtInfoAddress;
    BtAddressBytes address = BoxBtAddress::kInitial;
    LinkStatus status = LinkStatus::None;
    std::size_t reads = 1;
  };
  const std::vector<std::string> found{" Check Device ...", " Get correct response at 0",
                                       "\t Device BT address : 53C"};
  const BtAddressBytes box_address{0x3C, 0x05, 0x00, 0x0B, 0x04, 0x06};
  const std::vector<Case> cases = {
      {"4111-byte reply", {}, {}, true, found, kBtInfoAddress, box_address},
      {"4110-byte reply", {.read_block_reply_length = 4110}, {}, true, found, kBtInfoAddress, box_address},
      {"firmware older than 0x300",
       {.firmware_version = 0x2FF, .bt_record = sim::BtRecordPlace::Legacy},
       {},
       true,
       found,
       kLegacyBtInfoAddress,
       box_address},
      {"firmware 0x300", {.firmware_version = 0x300}, {}, true, found, kBtInfoAddress, box_address},
      {"4109 bytes", {.read_block_reply_length = 4109}, {}, false, {" Check Device ..."}},
      {"one byte", {}, {.cut_reply_to = 1}, false, {" Check Device ..."}},
      {"no reply",
       {},
       {.cut_reply_to = 0},
       false,
       {" Check Device ..."},
       kBtInfoAddress,
       BoxBtAddress::kInitial,
       LinkStatus::NoReply,
       2},
      {"garbled reply",
       {},
       {.garble = true},
       false,
       {" Check Device ...", " Device has NO stored BT address. "}},
      {"no record",
       {.bt_record = sim::BtRecordPlace::None},
       {},
       false,
       {" Check Device ...", " Get correct response at 0", " Device has NO stored BT address. "}},
      {"address byte 0 is 0",
       {.bt_address = {0x00, 0x07, 0x02, 0x0B, 0x04, 0x06}},
       {},
       false,
       {" Check Device ...", " Get correct response at 0"},
       kBtInfoAddress,
       {0x00, 0x01, 0x02, 0x0B, 0x04, 0x06}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UpdateFixture f(c.box);
    const int mark = EnterBootLoader(f);
    f.session.Link().RecordFailure(LinkStatus::None);
    f.Fault(FrameKind::FlashReadBlock, c.fault);
    EXPECT_EQ(ReadStoredBtAddress(f.session), c.result);
    EXPECT_EQ(f.LinesSince(mark), c.lines);
    EXPECT_EQ(f.session.BtAddress().Bytes(), c.address);
    EXPECT_EQ(f.session.BtAddress().Origin(), c.result ? BtAddressOrigin::Box : BtAddressOrigin::Assigned);
    EXPECT_EQ(f.session.Link().Status(), c.status);
    const auto reads = f.Frames(FrameKind::FlashReadBlock);
    ASSERT_EQ(reads.size(), c.reads);
    EXPECT_EQ(reads[0].FlashAddress(), c.read_at);
  }
}

std::vector<std::string> RetryLines(const std::vector<std::string>& lines) {
  std::vector<std::string> retries;
  std::copy_if(lines.begin(), lines.end(), std::back_inserter(retries),
               [](const std::string& line) { return line.starts_with(" Keep trying."); });
  return retries;
}

std::vector<std::string> RetryLinesUpTo(int count) {
  std::vector<std::string> lines;
  for (int n = 1; n <= count; ++n) {
    lines.push_back(" Keep trying. Retry count = " + std::to_string(n) + "\n");
  }
  return lines;
}

std::string AssignedAddressLine(const BtAddressBytes& address) {
  char line[64];
  std::snprintf(line, sizeof line, " Use assigned BT address (%x%02x). ", address[1], address[0]);
  return line;
}

const std::vector<std::string> kGaveUp = {"         WARNING !!! FAILED !!!                       ",
                                          " Please re-install the device and try again."};

TEST(FirmwareUpdate, KeepsTheStoredAddressWhateverTheBoxSendsAfterTheBlockRead) {
  struct Case {
    const char* what;
    sim::BoxConfig box;
    std::uint32_t read_at;
  };
  const std::vector<Case> cases = {
      {"4111-byte block-read reply", {.read_block_reply_length = 4111}, kBtInfoAddress},
      {"4110-byte block-read reply", {.read_block_reply_length = 4110}, kBtInfoAddress},
      {"firmware 2.50, record at 0x7D000",
       {.firmware_version = 0x250, .bt_record = sim::BtRecordPlace::Legacy},
       kLegacyBtInfoAddress},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UpdateFixture f(c.box);
    EXPECT_EQ(RunFirmwareUpdate(f.session, CarriedFirmwareImage()).outcome, UpdateOutcome::Done);
    EXPECT_EQ(f.Frames(FrameKind::FlashReadBlock).at(0).FlashAddress(), c.read_at);
    EXPECT_THAT(f.Lines(), ::testing::Contains(" BT address (53c). "));
    EXPECT_TRUE(f.FlashHoldsUpdate(CarriedFirmwareImage(), f.box_address));
  }
}

TEST(FirmwareUpdate, FindsARecordBehindStrayBytes) {
  UpdateFixture f;
  f.Fault(FrameKind::FlashReadBlock, {.stray_leading_bytes = 3});
  EXPECT_EQ(RunFirmwareUpdate(f.session, CarriedFirmwareImage()).outcome, UpdateOutcome::Done);
  EXPECT_THAT(f.Lines(), ::testing::IsSupersetOf({" Get correct response at 3", "\t Device BT address : 53C",
                                                  " BT address (53c). "}));
  EXPECT_EQ(f.session.BtAddress().Bytes(), (BtAddressBytes{0x3C, 0x05, 0x00, 0x0B, 0x04, 0x06}));
  EXPECT_TRUE(f.FlashHoldsUpdate(CarriedFirmwareImage(), f.box_address));
}

// Without a usable stored address the first five passes fail at the read; the sixth assigns bytes 0 and 1
// from the tick count and keeps bytes 2 to 5.
TEST(FirmwareUpdate, AssignsAnAddressAfterFivePassesWithoutAUsableRecord) {
  struct Case {
    const char* what;
    sim::BoxConfig box;
    std::string read_failure;  // the last line of each failed read
    std::array<std::uint8_t, 4> kept;
  };
  const std::vector<Case> cases = {
      {"no record",
       {.bt_record = sim::BtRecordPlace::None},
       " Device has NO stored BT address. ",
       {0x00, 0x0B, 0x04, 0x06}},
      {"address byte 0 is 0",
       {.bt_address = {0x00, 0x07, 0x5E, 0x1A, 0x2B, 0x3C}},
       " Get correct response at 0",
       {0x5E, 0x1A, 0x2B, 0x3C}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UpdateFixture f(c.box);
    EXPECT_EQ(RunFirmwareUpdate(f.session, CarriedFirmwareImage()).outcome, UpdateOutcome::Done);

    EXPECT_EQ(RetryLines(f.Lines()), RetryLinesUpTo(5));
    EXPECT_EQ(std::count(f.Lines().begin(), f.Lines().end(), c.read_failure), 5);
    EXPECT_EQ(f.Frames(FrameKind::FlashReadBlock).size(), 5u);
    const BtAddressBytes& assigned = f.session.BtAddress().Bytes();
    EXPECT_LE(assigned[1], 0x0F);
    EXPECT_TRUE(std::equal(c.kept.begin(), c.kept.end(), assigned.begin() + 2));
    const auto sixth_pass = std::find(f.Lines().begin(), f.Lines().end(), RetryLinesUpTo(5).back());
    EXPECT_THAT(std::vector<std::string>(sixth_pass + 1, f.Lines().end()),
                ElementsAreArray(std::vector<std::string>{
                    " Fail to get BT address. ", " Erase flash ..........", " Done",
                    " Write flash ..........", " Done", " Verify flash ..........", " Done",
                    AssignedAddressLine(assigned), " Reboot MCU ", " ", " Success ", " "}));
    EXPECT_TRUE(f.FlashHoldsUpdate(CarriedFirmwareImage(), assigned));
  }
}

TEST(FirmwareUpdate, GivesUpAfterTenFailedPassesLeavingThePortOpen) {
  UpdateFixture f;
  f.Fault(FrameKind::FlashStatusRead, {.ignore = true});
  EXPECT_EQ(RunFirmwareUpdate(f.session, CarriedFirmwareImage()).outcome, UpdateOutcome::Failed);

  EXPECT_EQ(RetryLines(f.Lines()), RetryLinesUpTo(9));
  EXPECT_EQ(std::vector<std::string>(f.Lines().end() - 3, f.Lines().end()),
            (std::vector<std::string>{" Fail to program device ", kGaveUp[0], kGaveUp[1]}));
  EXPECT_EQ(f.Frames(FrameKind::FlashStatusRead).size(), 20u);
  EXPECT_EQ(f.session.Link().Status(), LinkStatus::StatusReadFailed);
  EXPECT_TRUE(f.sim.driver.IsOpen("COM5"));
  EXPECT_EQ(f.sim.driver.Port("COM5").line.baud_rate, k115k);
  EXPECT_EQ(f.Frames(FrameKind::FlashErase).size(), 0u) << "the box's flash was never touched";
}

// The first mismatch decides when the second reading answers, whatever it finds; a second reading that goes
// unanswered is a failed reading, which the update retries.
TEST(FirmwareUpdate, AFirstChecksumMismatchEndsTheUpdateUnlessTheSecondReadingGoesUnanswered) {
  struct Case {
    const char* what;
    std::optional<sim::FrameFault> second_reading;
    std::vector<std::string> after_got;
    UpdateOutcome result;
    std::optional<LinkStatus> status;  // where the update ends on this pass's failure
    std::size_t passes;
  };
  const std::vector<Case> cases = {
      {"the second matches: the mismatch decides",
       std::nullopt,
       {" Fail to program device ", kGaveUp[0], kGaveUp[1]},
       UpdateOutcome::Failed,
       LinkStatus::ChecksumMismatch,
       1},
      {"the second is unanswered: a failed reading, and the next pass succeeds",
       sim::FrameFault{.ignore = true},
       {" Fail to verify flash", " Fail to program device ", " Keep trying. Retry count = 1\n"},
       UpdateOutcome::Done,
       std::nullopt,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UpdateFixture f;
    f.Fault(FrameKind::FlashCrc, {.garble = true}, 1, 1);
    if (c.second_reading) {
      f.Fault(FrameKind::FlashCrc, *c.second_reading, 2, 2);
    }
    EXPECT_EQ(RunFirmwareUpdate(f.session, CarriedFirmwareImage()).outcome, c.result);

    std::vector<std::string> expected = {" Verify flash ..........", " !!!!! CRC error !!!!! ",
                                         " Exp: 79 c1 70 df", " Got: 86 3e 8f 20"};
    expected.insert(expected.end(), c.after_got.begin(), c.after_got.end());
    const auto verify = std::find(f.Lines().begin(), f.Lines().end(), " Verify flash ..........");
    ASSERT_GE(f.Lines().end() - verify, static_cast<std::ptrdiff_t>(expected.size()));
    EXPECT_EQ(std::vector<std::string>(verify, verify + static_cast<std::ptrdiff_t>(expected.size())),
              expected);
    if (c.status) {
      EXPECT_EQ(f.session.Link().Status(), *c.status);
    }
    EXPECT_EQ(f.Frames(FrameKind::LinkCheck).size(), c.passes);
  }
}

// The box computes its checksum from what its flash holds: a block that did not keep what was written, or an
// image that carries a wrong checksum, fails both checks.
TEST(FirmwareUpdate, AChecksumThatDiffersTwiceIsLoggedTwice) {
  struct Case {
    const char* what;
    std::uint32_t image_crc;
    bool flip_a_bit;
  };
  const Case cases[] = {{"flash lost a bit", kCarriedImageCrc, true},
                        {"image with a wrong checksum", 0x12345678, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UpdateFixture f;
    FirmwareImage image = CarriedFirmwareImage();
    image.image_crc = c.image_crc;
    if (c.flip_a_bit) {
      f.session.Progress().ListenToBlocksWritten([&f](int done, int /*total*/) {
        if (done == 100) {
          const std::array<std::uint8_t, 1> zero{0x00};
          f.sim.box.Flash().Program(0x40000, zero);
        }
      });
    }
    EXPECT_EQ(RunFirmwareUpdate(f.session, image).outcome, UpdateOutcome::Failed);

    const std::uint32_t held = Crc32Jamcrc(f.sim.BoxNow().Flash().Contents().first(kCrcRangeEnd + 1));
    char exp[32];
    char got[32];
    std::snprintf(exp, sizeof exp, " Exp: %02x %02x %02x %02x", image.image_crc & 0xFF,
                  (image.image_crc >> 8) & 0xFF, (image.image_crc >> 16) & 0xFF, image.image_crc >> 24);
    std::snprintf(got, sizeof got, " Got: %02x %02x %02x %02x", held & 0xFF, (held >> 8) & 0xFF,
                  (held >> 16) & 0xFF, held >> 24);
    const auto verify = std::find(f.Lines().begin(), f.Lines().end(), " Verify flash ..........");
    EXPECT_THAT(std::vector<std::string>(verify, f.Lines().end()),
                ElementsAre(" Verify flash ..........", " !!!!! CRC error !!!!! ", exp, got,
                            " !!!!! CRC second check error !!!!! ", exp, got, " Fail to program device ",
                            kGaveUp[0], kGaveUp[1]));
    EXPECT_EQ(f.session.Link().Status(), LinkStatus::ChecksumMismatch);
  }
}

// The link's status keeps the latest failure for good. An update that ended on a checksum mismatch must not
// make a later update give up at once when its own pass fails on something that sets no status.
TEST(FirmwareUpdate, AnEarlierChecksumMismatchDoesNotDecideALaterUpdate) {
  UpdateFixture f;
  f.Fault(FrameKind::FlashCrc, {.garble = true}, 1, 2);
  ASSERT_EQ(RunFirmwareUpdate(f.session, CarriedFirmwareImage()).outcome, UpdateOutcome::Failed);
  ASSERT_EQ(f.session.Link().Status(), LinkStatus::ChecksumMismatch);
  // The user unplugs the box and plugs it in again, as the log asks: it starts the image it holds.
  f.session.Link().ClosePort();
  f.sim.driver.Unplug(f.sim.port_name);
  f.sim.driver.Replug(f.sim.port_name);
  f.sim.clock.Sleep(std::chrono::seconds(1));

  // The next update's first pass finds no record in a garbled block read.
  f.Fault(FrameKind::FlashReadBlock, {.garble = true}, 1, 1);
  const int mark = f.log.LineCount();
  EXPECT_EQ(RunFirmwareUpdate(f.session, CarriedFirmwareImage()).outcome, UpdateOutcome::Done);
  const std::vector<std::string> lines = f.LinesSince(mark);
  EXPECT_THAT(lines, ::testing::Contains(" Device has NO stored BT address. "));
  EXPECT_EQ(RetryLines(lines), RetryLinesUpTo(1));
  EXPECT_TRUE(f.FlashHoldsUpdate(CarriedFirmwareImage(), f.box_address));
}

// ReplyBuffer is never cleared: a checksum reply too short to hold the checksum must not be judged by what an
// earlier reply left in bytes 7 to 10.
TEST(ProgramFlash, ACutChecksumReplyIsAMismatchEvenWhenLeftoversWouldMatch) {
  UpdateFixture f;
  const int mark = EnterBootLoader(f);
  Bytes block0_reply(15, 0x00);
  for (int i = 0; i < 4; ++i) {
    block0_reply[7 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(kCarriedImageCrc >> (8 * i));
  }
  f.sim.box.Faults().rules.push_back({.match = {.kind = FrameKind::FlashWriteBlock, .address = 0},
                                      .fault = {.replace_reply = block0_reply}});
  f.Fault(FrameKind::FlashCrc, {.cut_reply_to = 10});
  f.session.BtAddress().ReadFromBox(f.box_address);

  EXPECT_EQ(ProgramFlash(f.session, CarriedFirmwareImage()),
            UpdateFailure::AtStep(LinkStatus::ChecksumMismatch));
  EXPECT_EQ(f.session.Link().Status(), LinkStatus::ChecksumMismatch);
  EXPECT_THAT(f.LinesSince(mark), ::testing::Contains(" !!!!! CRC second check error !!!!! "));
}

const Bytes kKick = {0x01, 0xE0, 0xFC, 0x05, 0xFE, 0x95, 0x27, 0x95, 0x27};

// The host's writes with runs of one frame counted: the sync bursts send the handshake's bytes 101 and 11
// times.
using FrameRun = std::pair<Bytes, std::size_t>;
std::vector<FrameRun> FrameRuns(const std::vector<SentFrame>& sent) {
  std::vector<FrameRun> runs;
  for (const SentFrame& frame : sent) {
    if (!runs.empty() && runs.back().first == frame.bytes) {
      ++runs.back().second;
    } else {
      runs.emplace_back(frame.bytes, 1);
    }
  }
  return runs;
}

TEST(EnterBootMode, TakesTheHandshakeReplyByItsLength) {
  struct Case {
    const char* what;
    sim::BoxConfig box;
    std::optional<sim::FrameFault> handshake_fault;
    UpdateFailure failure;
    std::vector<FrameRun> writes;
    LinkStatus status;
  };
  const std::vector<Case> cases = {
      {"8 bytes: straight on",
       {},
       std::nullopt,
       UpdateFailure::None(),
       {{kLinkCheck, 1}, {kHandshake, 1}, {kSetBaud, 1}},
       LinkStatus::None},
      {"3 bytes: asked twice, then the sync bursts",
       {.handshake = sim::HandshakeBehaviour::ShortReplyUntilKick, .handshake_short_reply = 3},
       std::nullopt,
       UpdateFailure::None(),
       {{kLinkCheck, 1}, {kHandshake, 2 + 101}, {kKick, 1}, {kHandshake, 11 + 1}, {kSetBaud, 1}},
       LinkStatus::NoReply},
      {"1 byte: the sync bursts at once",
       {.handshake = sim::HandshakeBehaviour::ShortReplyUntilKick, .handshake_short_reply = 1},
       std::nullopt,
       UpdateFailure::None(),
       {{kLinkCheck, 1}, {kHandshake, 1 + 101}, {kKick, 1}, {kHandshake, 11 + 1}, {kSetBaud, 1}},
       LinkStatus::None},
      {"1 byte, even after the sync bursts",
       {.handshake = sim::HandshakeBehaviour::ShortReplyUntilKick, .handshake_short_reply = 1},
       sim::FrameFault{.cut_reply_to = 1},
       UpdateFailure::AtStep(LinkStatus::NoSync),
       {{kLinkCheck, 1}, {kHandshake, 1 + 101}, {kKick, 1}, {kHandshake, 11 + 2}},
       LinkStatus::NoSync},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UpdateFixture f(c.box);
    if (c.handshake_fault) {
      f.Fault(FrameKind::BootHandshake, *c.handshake_fault);
    }
    EXPECT_EQ(EnterBootMode(f.session), c.failure);
    EXPECT_EQ(FrameRuns(f.Sent()), c.writes);
    EXPECT_EQ(f.session.Link().Status(), c.status);
    EXPECT_EQ(f.sim.driver.Port("COM5").line.baud_rate, c.failure == UpdateFailure::None() ? k1M : k115k);
    EXPECT_TRUE(f.Lines().empty());
  }
}

TEST(EnterBootMode, RestartsABoxThatDoesNotAnswerTheLinkCheckOnceThenGivesUp) {
  UpdateFixture f;
  f.Fault(FrameKind::LinkCheck, {.ignore = true});
  EXPECT_EQ(EnterBootMode(f.session), UpdateFailure::AtStep(LinkStatus::NoBootLoader));
  EXPECT_EQ(f.Lines(), std::vector<std::string>{" Fail to enter boot mode"});
  EXPECT_EQ(f.session.Link().Status(), LinkStatus::NoBootLoader);
  EXPECT_EQ(f.sim.BoxNow().RestartCount(), 1u);
  EXPECT_EQ(WithoutRepeats(f.Sent()), (std::vector<SentFrame>{{kLinkCheck, k115k},
                                                              {kReboot5A, k1M},
                                                              {kRebootA5, k1M},
                                                              {kReboot5A, k115k},
                                                              {kRebootA5, k115k},
                                                              {kLinkCheck, k115k}}));
  const auto sent = f.Sent();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), SentFrame{kLinkCheck, k115k}), 4);
}

}  // namespace
}  // namespace tolvarine

namespace tolvarine {
namespace {

// The block-read reply is one byte longer than what is read of it. A slow erase lets the reply reader swallow
// the stray byte by chance; with a flash that answers at once it would shift every later reply by one and
// fail the checksum of a healthy box, unless it is dropped right after the block read.
TEST(FirmwareUpdate, NoByteOfTheBlockReadReplyReachesTheProgramming) {
  sim::BoxTiming fast_flash;
  fast_flash.block_erase = fast_flash.sector_erase = fast_flash.block_write = sim::SimTime{0};
  UpdateFixture f({.read_block_reply_length = 4111, .timing = fast_flash});
  EXPECT_EQ(RunFirmwareUpdate(f.session, CarriedFirmwareImage()).outcome, UpdateOutcome::Done);
  EXPECT_THAT(f.Lines(), ::testing::Not(::testing::Contains(" !!!!! CRC error !!!!! ")));
  EXPECT_TRUE(f.FlashHoldsUpdate(CarriedFirmwareImage(), f.box_address));
}

}  // namespace
}  // namespace tolvarine
