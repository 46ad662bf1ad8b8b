#include "sim/pty/sim_options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "sim/pty/sim_command_line.h"

namespace tolvarine::sim {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

TEST(ParseFaultRule, ReadsWhichFramesAndWhatGoesWrong) {
  std::string error;
  const auto simple = ParseFaultRule("frame=GetVersion,ignore", error);
  ASSERT_TRUE(simple) << error;
  EXPECT_EQ(simple->match.kind, FrameKind::GetVersion);
  EXPECT_EQ(simple->match.first, 1U);
  EXPECT_EQ(simple->match.count, 0U);
  EXPECT_TRUE(simple->fault.ignore);

  const auto flash =
      ParseFaultRule("frame=flashwriteblock,address=0x1000,first=2,count=3,cut=4,delay=20", error);
  ASSERT_TRUE(flash) << error;
  EXPECT_EQ(flash->match.kind, FrameKind::FlashWriteBlock);
  EXPECT_EQ(flash->match.address, 0x1000U);
  EXPECT_EQ(flash->match.first, 2U);
  EXPECT_EQ(flash->match.count, 3U);
  EXPECT_EQ(flash->fault.cut_reply_to, 4U);
  EXPECT_EQ(flash->fault.delay, 20ms);

  const auto reply = ParseFaultRule("param=9,reply=0102fF,extra=2,stray=1,garble", error);
  ASSERT_TRUE(reply) << error;
  EXPECT_EQ(reply->match.parameter_id, 9);
  EXPECT_EQ(reply->fault.replace_reply, (std::vector<std::uint8_t>{0x01, 0x02, 0xFF}));
  EXPECT_EQ(reply->fault.extra_bytes, 2U);
  EXPECT_EQ(reply->fault.stray_leading_bytes, 1U);
  EXPECT_TRUE(reply->fault.garble);
}

TEST(ParseFaultRule, RefusesWhatItCannotCarryOut) {
  for (const char* text :
       {"frame=GetVersion", "frame=Nope,ignore", "first=0,ignore", "reply=123,ignore", "reply=zz,ignore",
        "cut=-1", "cut=", "bogus", "ignore,", "param=256,ignore", "address=0xG,ignore"}) {
    std::string error;
    EXPECT_FALSE(ParseFaultRule(text, error)) << text;
    EXPECT_NE(error, "") << text;
  }
}

TEST(ParseOptionValues, AddressesVersionsAndStoredSettings) {
  std::string error;
  EXPECT_EQ(ParseBtAddress("06:04:0B:00:05:3c", error), (BtAddressBytes{0x3C, 0x05, 0x00, 0x0B, 0x04, 0x06}));
  for (const char* bad : {"06:04:0B:00:05", "06-04-0B-00-05-3C", "6:04:0B:00:05:3C", "06:04:0B:00:05:3C:01",
                          "GG:04:0B:00:05:3C"}) {
    EXPECT_FALSE(ParseBtAddress(bad, error)) << bad;
  }

  EXPECT_EQ(ParseFirmwareVersion("704", error), 0x704);
  EXPECT_EQ(ParseFirmwareVersion("12", error), 0x12);
  EXPECT_EQ(ParseFirmwareVersion("fFf", error), 0xFFF);
  for (const char* bad : {"1000", "", "7g4", "-1", "0x7"}) {
    EXPECT_FALSE(ParseFirmwareVersion(bad, error)) << bad;
  }

  using Setting = std::pair<std::uint8_t, std::int32_t>;
  EXPECT_EQ(ParseStoredSetting("1=0", error), Setting(1, 0));
  EXPECT_EQ(ParseStoredSetting("14=-2", error), Setting(14, -2));
  EXPECT_EQ(ParseStoredSetting("8=0x53585358", error), Setting(8, 0x53585358));
  EXPECT_EQ(ParseStoredSetting("9=0xFFFFFFFF", error), Setting(9, -1));
  EXPECT_EQ(ParseStoredSetting("20=-2147483648", error), Setting(20, INT32_MIN));
  for (const char* bad : {"0=1", "21=1", "1=2147483648", "1=", "=1", "1=x", "1", "1=0x100000000"}) {
    EXPECT_FALSE(ParseStoredSetting(bad, error)) << bad;
  }
}

SimCommandLine Parse(std::vector<const char*> args, std::string* err_text = nullptr) {
  args.insert(args.begin(), "tolvarine-sim");
  std::ostringstream out;
  std::ostringstream err;
  SimCommandLine line = ParseSimCommandLine(static_cast<int>(args.size()), args.data(), out, err);
  if (err_text != nullptr) {
    *err_text = err.str();
  }
  return line;
}

TEST(ParseSimCommandLine, OptionsMakeTheBox) {
  const SimCommandLine line = Parse({"--firmware-version",
                                     "6ff",
                                     "--bt-record",
                                     "legacy",
                                     "--bt-address",
                                     "01:02:03:04:05:06",
                                     "--setting",
                                     "3=0",
                                     "--setting",
                                     "14=2",
                                     "--fault",
                                     "frame=GetVersion,count=2,ignore",
                                     "--fault",
                                     "frame=LinkCheck,cut=1",
                                     "--stop-answering-after",
                                     "7",
                                     "--debug-rate",
                                     "0",
                                     "--debug-burst",
                                     "100",
                                     "--debug-start-delay",
                                     "20",
                                     "--handshake",
                                     "short",
                                     "--silent-until-restart",
                                     "--vanish-after-frames",
                                     "3",
                                     "--send-ahead",
                                     "0"});
  ASSERT_FALSE(line.exit_code);
  EXPECT_EQ(line.box.firmware_version, 0x6FF);
  EXPECT_EQ(line.box.bt_record, BtRecordPlace::Legacy);
  EXPECT_EQ(line.box.bt_address, (BtAddressBytes{6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(line.box.settings.Value(3), 0);
  EXPECT_EQ(line.box.settings.Value(14), 2);
  ASSERT_EQ(line.box.faults.rules.size(), 2U);
  EXPECT_EQ(line.box.faults.rules[1].match.kind, FrameKind::LinkCheck);
  EXPECT_EQ(line.box.faults.stop_answering_after_frame, 7U);
  EXPECT_EQ(line.box.debug.bytes_per_second, 0U);
  EXPECT_EQ(line.box.debug.first_burst, 100U);
  EXPECT_EQ(line.box.debug.start_delay, std::chrono::milliseconds{20});
  EXPECT_EQ(line.box.handshake, HandshakeBehaviour::ShortReplyUntilKick);
  EXPECT_TRUE(line.box.silent_until_restart);
  EXPECT_EQ(line.vanish_after_frames, 3U);
  EXPECT_EQ(line.send_ahead_ms, 0U);

  const SimCommandLine defaults = Parse({});
  ASSERT_FALSE(defaults.exit_code);
  EXPECT_EQ(defaults.box.firmware_version, 0x704);
  EXPECT_EQ(defaults.box.bt_address, BoxConfig().bt_address);
  EXPECT_FALSE(defaults.vanish_after_frames);
}

TEST(ParseSimCommandLine, BadValuesAreUsageErrorsNamingTheOption) {
  std::string err;
  EXPECT_EQ(Parse({"--setting", "30=1"}, &err).exit_code, kSimExitUsage);
  EXPECT_THAT(err, HasSubstr("--setting"));
  EXPECT_EQ(Parse({"--vanish-after-frames", "0"}, &err).exit_code, kSimExitUsage);
  EXPECT_EQ(Parse({"--handshake", "maybe"}, &err).exit_code, kSimExitUsage);
  EXPECT_THAT(err, HasSubstr("--handshake"));
  EXPECT_EQ(Parse({"--help"}).exit_code, kSimExitOk);
}

}  // namespace
}  // namespace tolvarine::sim
