/*
 * Runs ReadParameter and WriteParameter against a simulated box and checks the frames it heard,
 * the result, the sequence counter and the port openings. A read makes up to five passes; a pass
 * sends one frame, and a second if the box stays silent. A write is a single such exchange with no
 * further passes. Reads and writes share the counter, which moves on when a frame is answered,
 * even unusably, and stays put on silence or a failed write.
 */
#include "settings/parameter_exchange.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <random>

#include "settings/settings_bench.h"

namespace tolvarine {
namespace {

using sim::FrameFault;
using sim::FrameKind;
using test_support::SettingsBench;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(ReadParameter, ReadsTheValueAndNumbersTheFrameWithTheSequence) {
  SettingsBench bench;
  bench.sim.box.Settings().SetValue(5, -150);
  bench.session.Channel().StartSequenceAt(0x1234);

  EXPECT_EQ(ReadParameter(bench.session, ParameterId::OffHookPower), -150);

  const auto frames = bench.Frames(FrameKind::GetParameter);
  ASSERT_EQ(frames.size(), 1U);
  // The frame carries just the low byte of the counter, 0x34 of 0x1234, while the counter itself
  // goes on to 0x1235.
  EXPECT_THAT(frames[0].bytes, ElementsAre('X', 'S', 0x03, 0x34, 0x03, 5, 0x00));
  EXPECT_EQ(bench.Sequence(), 0x1235U);
  EXPECT_TRUE(bench.session.Link().IsOpen()) << "the port stays open for the next read";
  EXPECT_THAT(bench.Lines(), IsEmpty());
}

TEST(ReadParameter, ShortRepliesCloseAndReopenThePortInEachOfFivePasses) {
  SettingsBench bench;
  bench.Fault(FrameKind::GetParameter, ParameterId::CallerId, {.cut_reply_to = 5});

  EXPECT_FALSE(ReadParameter(bench.session, ParameterId::CallerId).has_value());

  EXPECT_EQ(bench.FrameCount(FrameKind::GetParameter), 5U);
  // One opening per pass: a short reply closes the port and the next pass opens it again. The
  // fifth pass closes it too, so the caller finds it shut.
  EXPECT_EQ(bench.Openings(), 5U);
  EXPECT_FALSE(bench.session.Link().IsOpen());
  EXPECT_EQ(bench.Sequence(), 6U);
  EXPECT_THAT(bench.Lines(), IsEmpty());
}

TEST(ReadParameter, SilentBoxGetsTenFramesAndLeavesTheSequenceAlone) {
  SettingsBench bench;
  bench.Fault(FrameKind::GetParameter, ParameterId::DialPlan, {.ignore = true});

  EXPECT_FALSE(ReadParameter(bench.session, ParameterId::DialPlan).has_value());

  const auto frames = bench.Frames(FrameKind::GetParameter);
  ASSERT_EQ(frames.size(), 10U);
  // Two frames in each of five passes make ten, and they repeat number 1 because silence does not
  // advance the counter.
  for (const sim::Frame& frame : frames) {
    EXPECT_EQ(frame.Sequence(), 1);
  }
  EXPECT_EQ(bench.LinkStatus(), 6);
  EXPECT_EQ(bench.Sequence(), 1U);
  EXPECT_EQ(bench.Openings(), 1U);
}

TEST(ReadParameter, ValueSpelledSxsxCannotBeToldFromFailureAndSpendsAllPasses) {
  SettingsBench bench;
  // The value travels low byte first, so 0x58535853 arrives as 'S', 'X', 'S', 'X'. The box answers
  // properly, so each of the five passes takes one frame.
  bench.sim.box.Settings().SetValue(9, 0x58535853);

  EXPECT_FALSE(ReadParameter(bench.session, ParameterId::LedDebug).has_value());

  EXPECT_EQ(bench.FrameCount(FrameKind::GetParameter), 5U);
  EXPECT_EQ(bench.Sequence(), 6U);
}

TEST(ReadParameter, LaterPassSucceedsAfterSilenceAndShortReply) {
  SettingsBench bench;
  bench.sim.box.Settings().SetValue(2, 1);
  // Frames 1 and 2 go unanswered and use up the first pass. Frame 3 comes back one byte short of
  // the ten a reply has, which ends the second pass and reopens the port; frame 4 gives the value.
  bench.Fault(FrameKind::GetParameter, ParameterId::StrongRinging, {.ignore = true}, 1, 2);
  bench.Fault(FrameKind::GetParameter, ParameterId::StrongRinging, {.cut_reply_to = 9}, 3, 1);

  EXPECT_EQ(ReadParameter(bench.session, ParameterId::StrongRinging), 1);

  EXPECT_EQ(bench.FrameCount(FrameKind::GetParameter), 4U);
  EXPECT_EQ(bench.Openings(), 2U);
  EXPECT_EQ(bench.Sequence(), 3U) << "the short reply and the good one each count";
}

// Bytes left in the input from an earlier reply come in front of the next one. The reply is delayed past the
// port's 1 ms interval, so the first read ends with the left-over bytes and the second collects the reply.
class LeftOverBytes : public ::testing::Test {
 protected:
  // The Caller ID read takes its ten bytes and leaves the appended ones waiting. The next read
  // must be of EchoCancel, because the delay is set for that id, and for its first frame alone, so
  // a retry gets a prompt reply.
  void LeaveInInput(std::vector<std::uint8_t> left_over) {
    std::vector<std::uint8_t> reply = test_support::ParameterReply(1, ParameterId::CallerId, 1);
    reply.insert(reply.end(), left_over.begin(), left_over.end());
    bench.Fault(FrameKind::GetParameter, ParameterId::CallerId, {.replace_reply = reply}, 1, 1);
    ASSERT_EQ(ReadParameter(bench.session, ParameterId::CallerId), 1);
    bench.Fault(FrameKind::GetParameter, ParameterId::EchoCancel, {.delay = std::chrono::milliseconds(3)}, 1,
                1);
  }

  SettingsBench bench;
};

TEST_F(LeftOverBytes, StrayBytesBeforeAWholeReplyAreSkipped) {
  bench.sim.box.Settings().SetValue(3, 0x0A0B0C0D);
  // The 'X' is followed by 0x3F, so it starts no header and the scan moves on to the real reply
  // behind it.
  LeaveInInput({0x00, 'X', 0x3F});

  EXPECT_EQ(ReadParameter(bench.session, ParameterId::EchoCancel), 0x0A0B0C0D);
  EXPECT_EQ(bench.FrameCount(FrameKind::GetParameter), 2U);
}

TEST_F(LeftOverBytes, FirstXsPairDecidesEvenWhenAGoodReplyFollows) {
  bench.sim.box.Settings().SetValue(3, 0x0A0B0C0D);
  // The byte after this pair is 0x06 where a reply has 0x07. The reader gives up the pass instead
  // of searching on for the next pair.
  LeaveInInput({'X', 'S', 0x06});

  // The first pass is rejected on the left-over pair; the second has clean input.
  EXPECT_EQ(ReadParameter(bench.session, ParameterId::EchoCancel), 0x0A0B0C0D);
  EXPECT_EQ(bench.Frames(FrameKind::GetParameter).size(), 3U);
  EXPECT_EQ(bench.Sequence(), 4U);
}

TEST(ReadParameter, RepliesAreJudgedOnTheirOwnBytesNotOnLeftoversInTheReplyBuffer) {
  // A 33-byte version reply leaves a well-formed parameter reply at offset 8 of the reply buffer ...
  std::vector<std::uint8_t> version_reply(8, '-');
  // The 7 is a telltale: a reader that went past the ten bytes received would find this older
  // reply complete and return 7.
  const auto hidden = test_support::ParameterReply(1, ParameterId::CallerId, 7);
  version_reply.insert(version_reply.end(), hidden.begin(), hidden.end());
  version_reply.resize(33, '-');
  SettingsBench bench(sim::BoxConfig{.version_reply = version_reply});
  bench.session.EnsurePortOpen();
  ASSERT_EQ(bench.session.Channel().ExchangeFrame(DeviceCommand::GetVersion),
            CommandChannel::Exchange::Accepted);
  // ... and the box's ten bytes end in "XS": the rest of that pair is older bytes, not this reply's.
  std::vector<std::uint8_t> truncated(version_reply.begin(), version_reply.begin() + 10);
  bench.Fault(FrameKind::GetParameter, ParameterId::CallerId, {.replace_reply = truncated});

  EXPECT_FALSE(ReadParameter(bench.session, ParameterId::CallerId).has_value());
  EXPECT_EQ(bench.FrameCount(FrameKind::GetParameter), 5U);
}

// Replies of any length and content: the result is a failure or the value after some "XS" in the reply, and
// nothing is read outside what arrived (the sanitizer builds watch the buffers).
TEST(ReadParameter, AnyReplyGivesAFailureOrAValueFromTheReply) {
  std::mt19937 random(20240611);
  const std::array<std::uint8_t, 6> likely{'X', 'S', 0x07, 0xEE, 0x00, 0xFF};
  // Gives 0 to `most` bytes. About half come from `likely`, so that broken and partial headers
  // turn up often.
  auto junk = [&](std::size_t most) {
    std::vector<std::uint8_t> bytes(random() % (most + 1));
    for (std::uint8_t& byte : bytes) {
      byte = random() % 2 == 0 ? likely[random() % likely.size()] : static_cast<std::uint8_t>(random());
    }
    return bytes;
  };
  int values = 0;
  for (int round = 0; round < 60; ++round) {
    // Every other reply carries a well-formed one somewhere in the junk.
    std::vector<std::uint8_t> reply = junk(8);
    const std::vector<std::uint8_t> middle =
        round % 2 == 0 ? test_support::ParameterReply(1, ParameterId::CallerId, random()) : junk(12);
    reply.insert(reply.end(), middle.begin(), middle.end());
    const std::vector<std::uint8_t> tail = junk(6);
    reply.insert(reply.end(), tail.begin(), tail.end());
    // A new bench starts the counter at 1, the number the well-formed replies carry, and keeps the
    // bytes of one round out of the next.
    SettingsBench bench;
    bench.Fault(FrameKind::GetParameter, ParameterId::CallerId, {.replace_reply = reply});

    const std::optional<std::int32_t> read = ReadParameter(bench.session, ParameterId::CallerId);

    // Failure is allowed even in rounds with a good reply, because the junk in front may hold an
    // earlier "XS" pair.
    if (!read) {
      continue;
    }
    const std::int32_t result = *read;
    ++values;
    bool found = false;
    // A value ends nine bytes after its 'X', so p + 9 must lie inside the reply: ten bytes are
    // tried at p = 0 alone, fewer not at all.
    for (std::size_t p = 0; p + 9 < reply.size() && !found; ++p) {
      std::uint32_t value = 0;
      for (std::size_t i = 0; i < 4; ++i) {
        value |= static_cast<std::uint32_t>(reply[p + 6 + i]) << (8 * i);
      }
      found = reply[p] == 'X' && reply[p + 1] == 'S' && static_cast<std::int32_t>(value) == result;
    }
    EXPECT_TRUE(found) << "round " << round << " result " << result;
  }
  // Without this check the test would also pass if ReadParameter failed in every round.
  EXPECT_GT(values, 0);
}

TEST(ReadParameter, UnopenablePortCostsAWriteErrorPerPass) {
  SettingsBench bench;
  bench.session.Link().SetPortName("");

  EXPECT_FALSE(ReadParameter(bench.session, ParameterId::CallerId).has_value());

  // One line per pass: a failed write is not followed by a second frame, as silence is.
  EXPECT_EQ(bench.log.LineCount(), 5);
  for (const std::string& line : bench.Lines()) {
    EXPECT_EQ(line, " Write COMM port error !!!!");
  }
  EXPECT_EQ(bench.LinkStatus(), 4);
  EXPECT_EQ(bench.Sequence(), 1U);
}

TEST(ReadParameter, SequenceByteWrapsAfter255AnsweredExchanges) {
  SettingsBench bench;
  for (int i = 0; i < 255; ++i) {
    ASSERT_TRUE(ReadParameter(bench.session, ParameterId::CallerId).has_value());
  }
  // The 255 reads leave the counter at 256, whose low byte is 0. The write's frame carries that 0,
  // and its answer takes the counter to 257.
  ASSERT_TRUE(WriteParameter(bench.session, ParameterId::CallerId, 1));

  const auto gets = bench.Frames(FrameKind::GetParameter);
  EXPECT_EQ(gets.front().Sequence(), 1);
  EXPECT_EQ(gets.back().Sequence(), 255);
  EXPECT_EQ(bench.Frames(FrameKind::SetParameter).front().Sequence(), 0);
  EXPECT_EQ(bench.Sequence(), 257U);
}

TEST(WriteParameter, SendsTheValueByteAndTakesAnyAnswer) {
  SettingsBench bench;
  bench.Fault(FrameKind::SetParameter, ParameterId::DialPlan,
              {.replace_reply = std::vector<std::uint8_t>{0xFF}});

  // A single 0xFF is no parameter reply, yet it will do: a write needs something to come back and
  // does not judge what.
  EXPECT_TRUE(WriteParameter(bench.session, ParameterId::DialPlan, 2));

  const auto frames = bench.Frames(FrameKind::SetParameter);
  ASSERT_EQ(frames.size(), 1U);
  EXPECT_THAT(frames[0].bytes, ElementsAre('X', 'S', 0x07, 0x01, 0x83, 8, 2, 0, 0, 0));
  EXPECT_EQ(bench.Sequence(), 2U);
}

TEST(WriteParameter, NoAnswerToTwoFramesFails) {
  SettingsBench bench;
  bench.Fault(FrameKind::SetParameter, ParameterId::MicVolume, {.ignore = true});

  EXPECT_FALSE(WriteParameter(bench.session, ParameterId::MicVolume, 3));

  // With no passes around the exchange, silence ends a write after two frames, where a read would
  // send ten.
  EXPECT_EQ(bench.FrameCount(FrameKind::SetParameter), 2U);
  EXPECT_EQ(bench.LinkStatus(), 6);
  EXPECT_EQ(bench.Sequence(), 1U);
}

TEST(WriteParameter, FrameThatCannotBeWrittenFailsAtOnce) {
  SettingsBench bench;
  bench.sim.driver.Faults(bench.sim.port_name).write =
      sim::FaultOnEveryWrite({.fault = sim::WriteFault::NoWaitEvent});

  EXPECT_FALSE(WriteParameter(bench.session, ParameterId::MicVolume, 3));

  EXPECT_THAT(bench.Lines(),
              ElementsAre(" Writefile fail to creat event !!!!", " Write COMM port error !!!!"));
  // Status 4 marks a frame that could not be written, as opposed to the 6 left by silence. There
  // is no second attempt.
  EXPECT_EQ(bench.LinkStatus(), 4);
  EXPECT_EQ(bench.sim.driver.WriteLog(bench.sim.port_name).size(), 1U);
}

TEST(WriteParameter, ShortWriteIsRecordedAndTheAnswerStillDecides) {
  SettingsBench bench;
  // A SetParameter frame has ten bytes, so nine leave it one short. That is not itself a failure:
  // the frame is sent again after the silence, and the status ends as 6, not 4.
  bench.sim.driver.Faults(bench.sim.port_name).write =
      sim::FaultOnEveryWrite({.fault = sim::WriteFault::Short, .short_count = 9});

  // The box never completes the frame, so it never answers.
  EXPECT_FALSE(WriteParameter(bench.session, ParameterId::MicVolume, 3));
  EXPECT_EQ(bench.sim.driver.WriteLog(bench.sim.port_name).size(), 2U);
  EXPECT_EQ(bench.LinkStatus(), 6);
}

}  // namespace
}  // namespace tolvarine
