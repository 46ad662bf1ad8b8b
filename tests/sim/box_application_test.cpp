// The box's application firmware, driven through the virtual port with hand-written frames.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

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

// Turns the fixed reply into the type that Exchange returns, so the two can be compared directly.
Bytes AsBytes(const VersionReply& reply) {
  return Bytes(reply.begin(), reply.end());
}

TEST(BoxApplication, AnswersLinkCheckWithEightBytes) {
  SimulatedSetup setup;
  HostEnd host(setup);
  // The number is the most bytes to collect. Exchange returns what came, so a short or empty
  // result means a short or missing answer.
  EXPECT_THAT(host.Exchange(test_support::kLinkCheck, 8),
              ElementsAre(0x04, 0x0E, 0x05, 0x01, 0xE0, 0xFC, 0x00, 0x00));
  EXPECT_EQ(setup.box.Mode(), BoxMode::Application);
}

TEST(BoxApplication, AnswersVersionFromTheApplicationHeaderInFlash) {
  for (const int version : {0x704, 0x1FF, 0x302}) {
    // The version is fixed when the box is built, so each one gets a fresh setup.
    SimulatedSetup setup(BoxConfig{.firmware_version = version});
    HostEnd host(setup);
    EXPECT_EQ(host.Exchange(test_support::kGetVersion, 33), AsBytes(MakeVersionReply(version))) << version;
    EXPECT_EQ(setup.box.RunningVersion(), version);
  }
}

TEST(BoxApplication, VersionReplyCanBeGivenExactly) {
  const Bytes odd{'x', 'x', 'T', 'L', ' ', 'V', 'e', 'r', 's', 'i', 'o', 'n', ' ', '=', ' ', '7', '0'};
  SimulatedSetup setup(BoxConfig{.version_reply = odd});
  HostEnd host(setup);
  // Only 17 bytes come back though 33 are asked for: the given reply is neither padded nor
  // completed.
  EXPECT_EQ(host.Exchange(test_support::kGetVersion, 33), odd);
}

TEST(BoxApplication, ParameterFramesReadAndWriteTheStore) {
  SimulatedSetup setup(BoxConfig{.firmware_version = 0x704});
  HostEnd host(setup);
  // Set directly in the store, so the frame below tests reading alone.
  setup.box.Settings().SetValue(3, 0x01020304);

  const Bytes get = host.Exchange(test_support::GetParameter(0x41, 3), 10);
  ASSERT_EQ(get.size(), 10u);
  // Byte 3 repeats the 0x41 of the request and byte 5 the parameter id. The value fills the last
  // four of the ten bytes.
  EXPECT_THAT(Bytes(get.begin(), get.begin() + 6), ElementsAre('X', 'S', 0x07, 0x41, 0xEE, 3));
  EXPECT_EQ(test_support::ValueAt(get, 6), 0x01020304);

  // Off-hook power is written as a code and kept as a level: code 0 (high) reads back as 150.
  EXPECT_EQ(host.Exchange(test_support::SetParameter(0x42, 5, 0), 10).size(), 10u);
  EXPECT_EQ(test_support::ValueAt(host.Exchange(test_support::GetParameter(0x43, 5), 10), 6), 150);
  // The hook detection speed is written as a position and kept as a count: position 3 is 10.
  host.Exchange(test_support::SetParameter(0x44, 4, 3), 10);
  // Looks into the store itself, because the point is what is kept and not what a frame reports.
  EXPECT_EQ(setup.box.Settings().Value(4), 10);
}

TEST(BoxApplication, ParametersOfNewerFirmwareAreUnavailable) {
  struct Case {
    int version;
    std::uint8_t id;
    bool available;
  };
  // The pairs sit on both sides of a limit: id 17 appears with 0x302 and id 13 with 0x206. Id 11
  // is missing even in 0x704, so a high version does not imply every id.
  for (const Case c : {Case{0x301, 17, false}, Case{0x301, 18, false}, Case{0x302, 17, true},
                       Case{0x205, 13, false}, Case{0x206, 13, true}, Case{0x704, 11, false}}) {
    SimulatedSetup setup(BoxConfig{.firmware_version = c.version});
    HostEnd host(setup);
    const std::int32_t value =
        test_support::ValueAt(host.Exchange(test_support::GetParameter(1, c.id), 10), 6);
    // Both sides are bools, so this fails for a value that should be missing as well as for one
    // that should be there. The braces print the id as a number and not as a character; std::hex
    // applies to it too, so 17 shows as 11.
    EXPECT_EQ(value == kParameterUnavailable, !c.available) << std::hex << c.version << " id " << int{c.id};
  }
}

TEST(BoxApplication, DebugOutputRunsFromDebugOnUntilDebugOff) {
  // After the burst of 60, the other 196 bytes of the read take about 98 ms at this rate.
  SimulatedSetup setup(BoxConfig{.debug = {.bytes_per_second = 2000, .first_burst = 60}});
  HostEnd host(setup);
  host.Send(test_support::kDebugOn);
  // The burst arrives at line speed, then a byte every half millisecond: one read of 256 keeps going.
  Bytes buffer(256);
  const auto first = host.Port().Read(buffer);
  ASSERT_EQ(first.count, 256u);
  for (std::size_t i = 0; i < first.count; ++i) {
    // ASSERT stops at the first wrong byte; one slip in the stream would otherwise report every
    // byte after it.
    ASSERT_EQ(buffer[i], DebugStream::ByteAt(i)) << i;
  }
  // Zero, 0x1A and CR LF are bytes that text handling could cut off or change, so the sample must
  // contain them for the comparison above to cover them.
  EXPECT_NE(std::find(buffer.begin(), buffer.end(), 0x00), buffer.end());
  EXPECT_NE(std::find(buffer.begin(), buffer.end(), 0x1A), buffer.end());
  const Bytes line_end{'\r', '\n'};
  EXPECT_NE(std::search(buffer.begin(), buffer.end(), line_end.begin(), line_end.end()), buffer.end());

  host.Send(test_support::kDebugOff);
  host.Collect(1000);  // what left before "/q"
  EXPECT_FALSE(setup.box.DebugRunning());
  EXPECT_TRUE(host.Collect(10).empty());
}

TEST(BoxApplication, BytesAtAnotherRateAreDroppedBothWays) {
  SimulatedSetup setup;
  HostEnd host(setup);
  // Changes the host's end only; the box goes on listening at its own rate.
  host.Configure(1'000'000);
  EXPECT_TRUE(host.Exchange(test_support::kLinkCheck, 8).empty());
  EXPECT_EQ(setup.box.DroppedByteCount(), test_support::kLinkCheck.size());
  EXPECT_TRUE(setup.box.FrameLog().empty());

  // Asked at the right rate, but the port changes rate before the reply arrives.
  host.Configure(115'200);
  host.Send(test_support::kGetVersion);
  host.Configure(1'000'000);
  EXPECT_TRUE(host.Collect(33).empty());
  // The request was heard and logged, which shows that it was the reply that got lost.
  ASSERT_EQ(setup.box.FrameLog().size(), 1u);
  EXPECT_EQ(setup.box.FrameLog()[0].frame.kind, FrameKind::GetVersion);
}

TEST(BoxApplication, RebootPairRestartsTheChipIntoItsApplication) {
  SimulatedSetup setup;
  HostEnd host(setup);
  EXPECT_EQ(host.Exchange(test_support::kReboot5A, 15).size(), 15u);
  // The second frame is still answered in full before the chip goes down.
  EXPECT_THAT(host.Exchange(test_support::kRebootA5, 5), ElementsAre(0x04, 0x0E, 0x0C, 0x01, 0xE0));
  EXPECT_EQ(setup.box.RestartCount(), 1u);
  EXPECT_EQ(setup.box.Mode(), BoxMode::Booting);
  // Deaf while it boots, then the application answers again.
  EXPECT_TRUE(host.Exchange(test_support::kLinkCheck, 8).empty());
  host.Wait(50ms);
  EXPECT_EQ(host.Exchange(test_support::kLinkCheck, 8).size(), 8u);
  EXPECT_EQ(setup.box.Mode(), BoxMode::Application);
}

TEST(BoxApplication, TheSecondHalfAloneRestartsNothing) {
  SimulatedSetup setup;
  HostEnd host(setup);
  EXPECT_EQ(host.Exchange(test_support::kRebootA5, 5).size(), 5u);
  // The frame is answered as usual, so the reply alone does not prove a restart; the count does.
  EXPECT_EQ(setup.box.RestartCount(), 0u);
}

TEST(BoxApplication, SilentUntilRestartAnswersOnlyAfterTheRebootPair) {
  SimulatedSetup setup(BoxConfig{.silent_until_restart = true});
  HostEnd host(setup);
  EXPECT_TRUE(host.Exchange(test_support::kLinkCheck, 8).empty());
  // Neither half is answered, yet both are obeyed, as the link check after the wait shows.
  EXPECT_TRUE(host.Exchange(test_support::kReboot5A, 15).empty());
  EXPECT_TRUE(host.Exchange(test_support::kRebootA5, 5).empty());
  host.Wait(100ms);
  EXPECT_EQ(host.Exchange(test_support::kLinkCheck, 8).size(), 8u);
}

TEST(BoxApplication, APauseInsideAFrameMakesTheFirmwareForgetIt) {
  SimulatedSetup setup;
  HostEnd host(setup);
  host.Send(Bytes{'/'});
  // Long enough for the box to drop the lone slash.
  host.Wait(20ms);
  host.Send(Bytes{'v'});  // alone, not a frame
  EXPECT_TRUE(host.Collect(33).empty());
  host.Send(Bytes{'/'});
  // Again two separate writes, but with no wait between them: it is the pause that breaks a frame,
  // not the split.
  host.Send(Bytes{'v'});
  EXPECT_EQ(host.Collect(33).size(), 33u);
}

}  // namespace
}  // namespace tolvarine::sim
