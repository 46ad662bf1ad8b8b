#include "link/command_channel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "support/found_box.h"

namespace tolvarine {
namespace {

using sim::FrameKind;
using test_support::FoundBox;
using Bytes = std::vector<std::uint8_t>;

// A session whose link is open to the box, as after a successful device search.
struct OpenSession : FoundBox {
  explicit OpenSession(const sim::BoxConfig& config = {}) : FoundBox(config) {
    EXPECT_TRUE(session.Link().OpenDevicePort());
  }
  void FaultOn(FrameKind kind, sim::FrameFault fault) {
    sim.BoxNow().Faults().rules.push_back({.match = {.kind = kind}, .fault = fault});
  }
  [[nodiscard]] sim::SimTime Now() const { return sim.clock.Now(); }
};

TEST(SendCommand, CodesThatNameNoFrameWriteNothingButAreRemembered) {
  OpenSession f;
  for (int code : {20, 26}) {
    const CommandChannel::Sent sent = f.session.Channel().SendCommand(static_cast<DeviceCommand>(code));
    EXPECT_TRUE(sent.written);
    EXPECT_EQ(sent.expected_reply, 0u);
    EXPECT_EQ(f.session.Channel().LastCommand(), static_cast<DeviceCommand>(code));
  }
  EXPECT_TRUE(f.Writes().empty());
}

TEST(ReadReply, FourBytesAndThenSilenceEndBothChunksWithTheFourBytesKept) {
  OpenSession f;
  f.FaultOn(FrameKind::GetParameter, {.cut_reply_to = 4});
  ASSERT_EQ(f.session.Channel()
                .SendCommand(DeviceCommand::GetParameter, {.sequence = 1, .parameter_id = 1})
                .expected_reply,
            10u);

  const sim::SimTime start = f.Now();
  EXPECT_EQ(f.session.Channel().ReadReply(10), 4u);
  const auto kept = f.session.Channel().LastReply();
  EXPECT_THAT(Bytes(kept.begin(), kept.end()), testing::ElementsAre('X', 'S', 0x07, 0x01));
  // Ten reads of 11 ms for the first chunk, ten of 7 ms for the remaining six bytes: about 180 ms of waiting.
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(f.Now() - start);
  EXPECT_GT(waited.count(), 150);
  EXPECT_LT(waited.count(), 200);
}

TEST(ReadReply, ALongReplyComesInChunksOf256AndOnlyItsFirst128BytesAreKept) {
  Bytes reply(300);
  std::iota(reply.begin(), reply.end(), std::uint8_t{1});
  OpenSession f({.version_reply = reply});
  f.session.Channel().SendCommand(DeviceCommand::GetVersion);

  EXPECT_EQ(f.session.Channel().ReadReply(300), 300u);
  const auto kept = f.session.Channel().LastReply();
  EXPECT_EQ(Bytes(kept.begin(), kept.end()), Bytes(reply.begin(), reply.begin() + 128));
  EXPECT_EQ(f.session.Channel().LastReplyLength(), 300u);
}

TEST(ReadReply, AFloodNeverOverrunsTheBuffers) {
  OpenSession f;
  f.FaultOn(FrameKind::GetParameter, {.extra_bytes = 5000, .stray_leading_bytes = 3000});
  f.session.Channel().SendCommand(DeviceCommand::GetParameter, {.parameter_id = 1});
  const std::size_t received = f.session.Channel().ReadReply(10);
  // Each read asks for the whole chunk again, so one chunk can hold up to 2 * 10 - 1 bytes.
  EXPECT_GE(received, 10u);
  EXPECT_LE(received, 19u);

  f.session.Channel().SendCommand(DeviceCommand::GetParameter, {.parameter_id = 1});
  EXPECT_LT(f.session.Channel().ReadReply(600), 600u + 256);
}

// A line that takes nothing: the port's write time-outs end a short frame as a short write (status 5), and
// the exchange goes on to its second attempt; a frame too long for them is ended by the 500 ms wait as a
// failed write (status 4). Both systems' ports follow the same rule.
TEST(ExchangeRule, StalledLineEndsAShortFrameAsShortAndALongOneAsFailed) {
  using Exchange = CommandChannel::Exchange;
  const std::vector<std::uint8_t> block(4096, 0xA5);
  struct Case {
    const char* story;
    DeviceCommand code;
    FrameArgs args;
    Exchange result;
    LinkStatus status;
    std::vector<std::string> lines;
    std::size_t writes;
  } cases[] = {
      {"link check, first write stalls",
       DeviceCommand::LinkCheck,
       {},
       Exchange::Accepted,
       LinkStatus::ShortWrite,
       {},
       2},
      {"flash block, first write stalls",
       DeviceCommand::FlashWriteBlock,
       {.address = 0x1000, .payload = block},
       Exchange::WriteFailure,
       LinkStatus::WriteError,
       {" Write COMM port error !!!!"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    OpenSession f;
    f.sim.driver.Faults("COM5").write = sim::FaultOnWriteNumber(1, {sim::WriteFault::Stalls});
    EXPECT_EQ(f.session.Channel().ExchangeFrame(c.code, c.args), c.result);
    EXPECT_EQ(f.session.Link().Status(), c.status);
    EXPECT_EQ(f.Lines(), c.lines);
    EXPECT_EQ(f.Writes().size(), c.writes);
  }
}

TEST(ExchangeRule, StatusesAndMessagesOfEachOutcome) {
  using Exchange = CommandChannel::Exchange;
  struct Case {
    const char* story;
    sim::WriteFaultRule write_fault;
    bool silent_box;
    Exchange result;
    LinkStatus status;
    std::vector<std::string> lines;
    std::size_t frames_sent;
  } cases[] = {
      {"answered at once", nullptr, false, Exchange::Accepted, LinkStatus::None, {}, 1},
      {"write error",
       sim::FaultOnEveryWrite({sim::WriteFault::Fails}),
       false,
       Exchange::WriteFailure,
       LinkStatus::WriteError,
       {" Write COMM port error !!!!"},
       1},
      {"write never completes",
       sim::FaultOnEveryWrite({sim::WriteFault::NeverCompletes}),
       false,
       Exchange::WriteFailure,
       LinkStatus::WriteError,
       {" Write COMM port error !!!!"},
       1},
      {"no wait event",
       sim::FaultOnEveryWrite({sim::WriteFault::NoWaitEvent}),
       false,
       Exchange::WriteFailure,
       LinkStatus::WriteError,
       {" Writefile fail to creat event !!!!", " Write COMM port error !!!!"},
       1},
      {"short write, then a whole frame that is answered",
       sim::FaultOnWriteNumber(1, {sim::WriteFault::Short, 3}),
       false,
       Exchange::Accepted,
       LinkStatus::ShortWrite,
       {},
       2},
      {"no reply twice", nullptr, true, Exchange::NoReply, LinkStatus::NoReply, {}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    OpenSession f;
    if (c.silent_box) {
      f.sim.BoxNow().Faults().stop_answering_after_frame = 0;
    }
    f.sim.driver.Faults("COM5").write = c.write_fault;
    EXPECT_EQ(f.session.Channel().ExchangeFrame(DeviceCommand::LinkCheck), c.result);
    EXPECT_EQ(f.session.Link().Status(), c.status);
    EXPECT_EQ(f.Lines(), c.lines);
    EXPECT_EQ(f.Writes().size(), c.frames_sent);
    EXPECT_EQ(f.session.Channel().LastCommand(), DeviceCommand::LinkCheck);
  }
}

TEST(ExchangeRule, FramesThatExpectNoReplyAreAcceptedWithoutReading) {
  OpenSession f;
  const sim::SimTime start = f.Now();
  EXPECT_EQ(f.session.Channel().ExchangeFrame(DeviceCommand::DebugOff), CommandChannel::Exchange::Accepted);
  EXPECT_EQ(f.Writes(), (std::vector<Bytes>{{0x2F, 0x71}}));
  EXPECT_LT(f.Now() - start, std::chrono::milliseconds(1));
}

}  // namespace
}  // namespace tolvarine
