#include "device/device_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/command_buttons.h"
#include "firmware/firmware_image.h"
#include "support/session_fixture.h"

namespace tolvarine {
namespace {

using test_support::SessionFixture;
using testing::ElementsAre;
using testing::ElementsAreArray;
using LogLines = std::vector<std::string>;

struct RecordingButtons : CommandButtons {
  void ShowCommandButtons(bool show) override { shown.push_back(show); }
  std::vector<bool> shown;
};

struct CheckFixture : SessionFixture {
  explicit CheckFixture(sim::BoxConfig config = {}) : SessionFixture(std::move(config)) {}
  CheckDeviceResult Check() { return CheckDevice(session, buttons, CarriedFirmwareImage()); }
  [[nodiscard]] LogLines Tail(std::size_t n) const {
    return {Lines().end() - static_cast<std::ptrdiff_t>(n), Lines().end()};
  }
  [[nodiscard]] std::size_t FramesOf(sim::FrameKind kind) {
    const auto& frames = sim.BoxNow().FrameLog();
    return static_cast<std::size_t>(std::count_if(
        frames.begin(), frames.end(), [kind](const sim::FrameRecord& r) { return r.frame.kind == kind; }));
  }
  RecordingButtons buttons;
};

TEST(CheckDevice, AdvisesByTheBoxsVersionAgainstTheImagesVersion) {
  struct Case {
    int version;
    LogLines tail;
  } cases[] = {
      {0x704,
       {" Device Firmware Version = 704", " Available Firmware for update = 704", " ",
        " You have the latest or newer version.", " Click \"Update\" to overwrite.",
        " Click \"Setting\" to set parameters.", " "}},
      {0x705,
       {" Device Firmware Version = 705", " Available Firmware for update = 704", " ",
        " You have the latest or newer version.", " Click \"Update\" to overwrite.",
        " Click \"Setting\" to set parameters.", " "}},
      {0x703,
       {" Device Firmware Version = 703", " Available Firmware for update = 704", " ",
        " There is newer firmware available.", " Click \"Update\" to update.",
        " Click \"Setting\" to set parameters.", " "}},
      {0x200,
       {" Device Firmware Version = 200", " Available Firmware for update = 704", " ",
        " There is newer firmware available.", " Click \"Update\" to update.",
        " Click \"Setting\" to set parameters.", " "}},
      {0x1FF,
       {" Device Firmware Version = 1FF", " Available Firmware for update = 704", " ",
        " There is newer firmware available.", " Click \"Update\" to update.",
        " Update firmware before set parameters.", " "}},
      {0x012,
       {" Device Firmware Version = 012", " Available Firmware for update = 704", " ",
        " There is newer firmware available.", " Click \"Update\" to update.",
        " Update firmware before set parameters.", " "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    CheckFixture f({.firmware_version = c.version});
    EXPECT_EQ(f.Check().outcome, CheckOutcome::VersionRead);
    EXPECT_EQ(f.Tail(c.tail.size()), c.tail);
    EXPECT_EQ(f.session.Firmware().Version(), c.version);
    EXPECT_THAT(f.buttons.shown, ElementsAre(true));
    EXPECT_TRUE(f.sim.driver.AllClosed());
    EXPECT_EQ(f.FramesOf(sim::FrameKind::GetVersion), 1u);
  }
}

TEST(CheckDevice, HidesTheCommandButtonsWhenTheBoxIsGone) {
  CheckFixture f;
  f.Check();
  f.sim.driver.Unplug("COM5");
  const int mark = f.log.LineCount();
  EXPECT_EQ(f.Check().outcome, CheckOutcome::NotFound);
  EXPECT_THAT(f.buttons.shown, ElementsAre(true, false));
  const LogLines after = f.LinesSince(mark);
  EXPECT_THAT(LogLines(after.end() - 4, after.end()),
              ElementsAre(" Can't find device.", " ", " Please check device connection.", " "));
}

TEST(CheckDevice, AnUnreadableVersionCostsThreeQueriesEachFollowedByARestart) {
  CheckFixture f({.version_reply = std::vector<std::uint8_t>(33, '?')});
  EXPECT_EQ(f.Check().outcome, CheckOutcome::VersionUnread);
  EXPECT_THAT(f.Tail(7), ElementsAre(" ", " Can't get device firmware version number !!!", " ",
                                     " There is newer firmware available.", " Click \"Update\" to update.",
                                     " Update firmware before set parameters.", " "));
  EXPECT_THAT(f.buttons.shown, ElementsAre(true));
  EXPECT_EQ(f.session.Firmware().Version(), 0);
  EXPECT_EQ(f.FramesOf(sim::FrameKind::GetVersion), 3u);
  EXPECT_EQ(f.sim.BoxNow().RestartCount(), 3u);
  EXPECT_TRUE(f.sim.driver.AllClosed());
}

TEST(CheckDevice, AShortReplyIsNotJudgedOnAnEarlierReplysBytes) {
  CheckFixture f({.firmware_version = 0x703});
  f.Check();
  ASSERT_EQ(f.session.Firmware().Version(), 0x703);

  // The reply buffer still holds the first reply's marker; a garbled short reply must not revive it.
  f.sim.BoxNow().Faults().rules.push_back({.match = {.kind = sim::FrameKind::GetVersion},
                                           .fault = {.replace_reply = std::vector<std::uint8_t>{'?', '?'}}});
  const int mark = f.log.LineCount();
  f.Check();
  const LogLines after = f.LinesSince(mark);
  EXPECT_THAT(after, testing::Contains(" Can't get device firmware version number !!!"));
  EXPECT_THAT(after, testing::Not(testing::Contains(" Device Firmware Version = 703")));
  EXPECT_EQ(f.session.Firmware().Version(), 0x703);  // a failed query leaves the last version read
}

// After a cut update the box answers no "/v": it is advised as a box without firmware, whatever version an
// earlier check read (of this box before its update, or of another box), and the check says the update is
// advised.
TEST(CheckDevice, AnUnreadableVersionIsAdvisedAsNoFirmwareWhateverWasReadBefore) {
  const LogLines no_firmware = {" ",
                                " Can't get device firmware version number !!!",
                                " ",
                                " There is newer firmware available.",
                                " Click \"Update\" to update.",
                                " Update firmware before set parameters.",
                                " "};
  for (const int earlier : {0x704, 0x705, 0x300}) {
    SCOPED_TRACE(earlier);
    CheckFixture f({.firmware_version = earlier});
    f.Check();
    f.sim.BoxNow().Faults().rules.push_back(
        {.match = {.kind = sim::FrameKind::GetVersion}, .fault = {.ignore = true}});
    const CheckDeviceResult result = CheckDevice(f.session, f.buttons, CarriedFirmwareImage());
    EXPECT_EQ(f.Tail(no_firmware.size()), no_firmware);
    EXPECT_EQ(result.outcome, CheckOutcome::VersionUnread);
    EXPECT_TRUE(result.update_advised);
    EXPECT_THAT(f.buttons.shown, ElementsAre(true, true));
  }
}

TEST(QueryFirmwareVersion, WriteFailureEndsTheQueryAtOnce) {
  CheckFixture f;
  f.session.Link().SetPortName("COM5");
  f.sim.driver.Faults("COM5").write = sim::FaultOnEveryWrite({sim::WriteFault::NoWaitEvent});
  EXPECT_FALSE(QueryFirmwareVersion(f.session, CarriedFirmwareImage()));
  EXPECT_THAT(f.Lines(), ElementsAre(" Writefile fail to creat event !!!!", " Write COMM port error !!!!"));
  EXPECT_EQ(f.session.Link().Status(), LinkStatus::WriteError);
  EXPECT_TRUE(f.session.Link().IsOpen());  // the query leaves the port to its caller
}

}  // namespace
}  // namespace tolvarine
