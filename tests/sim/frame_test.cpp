// Scripted frame faults and the box's frame recognition.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sim/frame_parser.h"
#include "sim/host_end.h"

namespace tolvarine::sim {
namespace {

using test_support::Bytes;
using test_support::HostEnd;
using namespace std::chrono_literals;

TEST(FrameFaults, ChangeTheReplyOfTheMatchingFrame) {
  // The fourth byte repeats the request's sequence number, 1. The last four hold the value 1, low
  // byte first, which expect_reply stores under id 9. If the request or the stored value changes,
  // these bytes have to change with it.
  const Bytes normal{'X', 'S', 0x07, 0x01, 0xEE, 9, 0x01, 0x00, 0x00, 0x00};
  Bytes garbled = normal;
  for (auto& b : garbled) {
    b = static_cast<std::uint8_t>(~b);
  }
  Bytes stray(2, 0x00);
  stray.insert(stray.end(), normal.begin(), normal.end());
  Bytes longer = normal;
  longer.insert(longer.end(), 3, 0x3F);

  const auto expect_reply = [&normal](const char* name, const FrameFault& fault, const Bytes& reply) {
    BoxConfig config;
    config.settings.SetValue(9, 1);
    // Both rules match a request for id 9, so their order matters: the first match decides, even
    // when its fault is empty. The case "none" shows it, since it gets the normal reply although
    // the rule below would have silenced it.
    config.faults.rules.push_back({{.kind = FrameKind::GetParameter, .parameter_id = 9}, fault});
    config.faults.rules.push_back({{.kind = FrameKind::GetParameter}, {.ignore = true}});  // any other id
    SimulatedSetup setup(std::move(config));
    HostEnd host(setup);
    // Asks for 13 bytes where the normal reply has 10. With only 10 asked for, the three extra
    // bytes of "long" and the end of the 12-byte "stray" would stay unread and the comparison
    // would miss them.
    EXPECT_EQ(host.Exchange(test_support::GetParameter(1, 9), normal.size() + 3), reply) << name;
    EXPECT_TRUE(host.Exchange(test_support::GetParameter(2, 8), 10).empty()) << name;
  };
  expect_reply("none", {}, normal);
  expect_reply("ignored", {.ignore = true}, {});
  expect_reply("no reply", {.cut_reply_to = 0}, {});
  expect_reply("short", {.cut_reply_to = 5}, Bytes(normal.begin(), normal.begin() + 5));
  expect_reply("long", {.extra_bytes = 3}, longer);
  expect_reply("stray", {.stray_leading_bytes = 2}, stray);
  expect_reply("garbled", {.garble = true}, garbled);
  expect_reply("replaced", {.replace_reply = Bytes{'X', 'S', 0x06}}, Bytes{'X', 'S', 0x06});
}

TEST(FrameFaults, IgnoredFramesTakeNoEffectButUnansweredOnesDo) {
  BoxConfig config;
  config.faults.rules.push_back({{.kind = FrameKind::SetParameter, .parameter_id = 1}, {.ignore = true}});
  config.faults.rules.push_back({{.kind = FrameKind::SetParameter, .parameter_id = 2}, {.cut_reply_to = 0}});
  SimulatedSetup setup(std::move(config));
  HostEnd host(setup);
  // Both exchanges come back empty, so the host can't tell them apart and only the box's settings
  // can. Parameter 1 is sent 0, so the 1 found there afterwards can't have come from this frame.
  host.Exchange(test_support::SetParameter(1, 1, 0), 10);
  host.Exchange(test_support::SetParameter(2, 2, 1), 10);
  EXPECT_EQ(setup.box.Settings().Value(1), 1);  // factory value kept
  EXPECT_EQ(setup.box.Settings().Value(2), 1);  // written
}

TEST(FrameFaults, CountsSelectWhichMatchingFramesAreHit) {
  BoxConfig config;
  // Matching frames are counted from 1. With first = 2 and count = 2 the second and third link
  // checks are ignored and the rule is then spent, which gives the sizes 8, 0, 0, 8, 8.
  config.faults.rules.push_back({{.kind = FrameKind::LinkCheck, .first = 2, .count = 2}, {.ignore = true}});
  SimulatedSetup setup(std::move(config));
  HostEnd host(setup);
  std::vector<std::size_t> sizes;
  sizes.reserve(5);
  for (int i = 0; i < 5; ++i) {
    sizes.push_back(host.Exchange(test_support::kLinkCheck, 8).size());
  }
  EXPECT_THAT(sizes, ::testing::ElementsAre(8, 0, 0, 8, 8));
}

TEST(FrameFaults, DelayAndStopAnswering) {
  BoxConfig config;
  config.faults.rules.push_back({{.kind = FrameKind::GetVersion}, {.delay = 60ms}});
  // The count runs over frames of different kinds: the version request is the first, the link
  // check after it the second, and the next link check gets no answer.
  config.faults.stop_answering_after_frame = 2;
  SimulatedSetup setup(std::move(config));
  HostEnd host(setup);
  const SimTime start = setup.clock.Now();
  // A silent read of 33 bytes gives up after 34 ms, so the delayed reply misses the first read.
  // Collect's ten reads are what carry the exchange past the 60 ms.
  EXPECT_EQ(host.Exchange(test_support::kGetVersion, 33).size(), 33u);
  // Strictly more than the delay, because the request and the reply take wire time as well.
  EXPECT_GT(setup.clock.Now() - start, 60ms);
  EXPECT_EQ(host.Exchange(test_support::kLinkCheck, 8).size(), 8u);
  EXPECT_TRUE(host.Exchange(test_support::kLinkCheck, 8).empty());
  EXPECT_EQ(setup.box.FrameLog().size(), 3u);  // heard, not answered
}

TEST(FrameParser, SkipsNoiseAndCutsFramesByTheirLengths) {
  FrameParser parser;
  // The 'X' isn't followed by 'S', and 0x01 0xE0 isn't followed by 0xFC, so both starts are given
  // up. These six bytes are the whole of the discarded count checked at the end.
  Bytes stream{0x00, 0x7F, 'X', 0x01, 0xE0, 0x00};  // noise, including broken starts
  const Bytes write = test_support::FlashWriteBlock(0x1000, Bytes(4096, 0xA5));
  stream.insert(stream.end(), write.begin(), write.end());
  // Two frames with no gap between them or after the block: only their contents tell the parser
  // where one ends and the next begins.
  stream.insert(stream.end(), {'/', 'v', 'X', 'S', 0x03, 0x05, 0x03, 0x11, 0x00});
  std::vector<Frame> frames;
  for (const std::uint8_t byte : stream) {
    // Feed answers a frame with the byte that completes it and nothing for the bytes before.
    if (auto frame = parser.Feed(byte)) {
      frames.push_back(*frame);
    }
  }
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0].kind, FrameKind::FlashWriteBlock);
  // Eight bytes up to the command, four of address and 4096 of data make 4108.
  EXPECT_EQ(frames[0].bytes.size(), 4108u);
  EXPECT_EQ(frames[0].FlashAddress(), 0x1000u);
  EXPECT_EQ(frames[1].kind, FrameKind::GetVersion);
  EXPECT_EQ(frames[2].kind, FrameKind::GetParameter);
  EXPECT_EQ(frames[2].ParameterId(), 0x11);
  EXPECT_EQ(parser.DiscardedByteCount(), 6u);
}

TEST(FrameParser, RecognisesEveryBootLoaderFrame) {
  const std::vector<std::pair<Bytes, FrameKind>> cases{
      {test_support::kLinkCheck, FrameKind::LinkCheck},
      {test_support::kBootHandshake, FrameKind::BootHandshake},
      {test_support::kBootKick, FrameKind::BootKick},
      {test_support::kSetBaud1M, FrameKind::SetBaud},
      {test_support::kReboot5A, FrameKind::RebootWrite5A},
      {test_support::kRebootA5, FrameKind::RebootWriteA5},
      {test_support::kFlashStatusRead, FrameKind::FlashStatusRead},
      {test_support::kFlashStatusClear, FrameKind::FlashStatusClear},
      {test_support::FlashErase(0x20, 0xF1000), FrameKind::FlashErase},
      {test_support::kFlashCrc, FrameKind::FlashCrc},
      {test_support::FlashReadBlock(0xFD000), FrameKind::FlashReadBlock},
  };
  for (const auto& [bytes, kind] : cases) {
    FrameParser parser;
    std::optional<Frame> frame;
    for (const std::uint8_t byte : bytes) {
      // Each byte overwrites the last answer, so only the one for the final byte is checked. A
      // frame recognised too early would be replaced by an empty answer and fail the assertion
      // below.
      frame = parser.Feed(byte);
    }
    ASSERT_TRUE(frame) << FrameKindName(kind);
    EXPECT_EQ(frame->kind, kind) << FrameKindName(kind);
  }
}

}  // namespace
}  // namespace tolvarine::sim
