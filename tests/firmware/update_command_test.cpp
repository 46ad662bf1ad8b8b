#include "firmware/update_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "firmware/firmware_ids.h"
#include "firmware/update_fixture.h"
#include "firmware/update_result_dialog.h"
#include "ui/headless_dialog.h"
#include "ui/headless_host.h"

namespace tolvarine {
namespace {

using test_support::UpdateFixture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ui::HeadlessDialog;

TEST(UpdateFirmwareCommand, EveryWayOutOfTheWarningButOkCancelsWithoutTouchingThePort) {
  struct Case {
    const char* what;
    std::function<bool(HeadlessDialog&)> user;
  } cases[] = {
      {"Enter as soon as it opens", [](HeadlessDialog& d) { return d.PressEnter(); }},
      {"Escape", [](HeadlessDialog& d) { return d.PressEscape(); }},
      {"the close box", [](HeadlessDialog& d) { return d.ClickCloseBox(); }},
      {"Cancel", [](HeadlessDialog& d) { return d.Click(ui::kIdCancel); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UpdateFixture f({.firmware_version = 0x703});
    ui::HeadlessHost host;
    host.Expect(kUpdateWarningTemplate, [&c](HeadlessDialog& dialog) {
      EXPECT_EQ(dialog.Focus(), ui::kIdCancel);
      EXPECT_TRUE(c.user(dialog));
      EXPECT_EQ(dialog.Result(), ui::kIdCancel);
    });
    UpdateFirmware(f.session, host, CarriedFirmwareImage());
    EXPECT_THAT(host.Problems(), IsEmpty());
    EXPECT_THAT(host.Opened(), ElementsAre(kUpdateWarningTemplate));
    EXPECT_THAT(f.Lines(), ElementsAre(" Firmware update cancelled"));
    EXPECT_THAT(f.sim.driver.OpenAttempts(), IsEmpty());
    EXPECT_EQ(f.session.Firmware().Version(), 0x703);
  }
}

std::string UpdateWithOk(UpdateFixture& f) {
  return test_support::UpdateWithOk(f.session, CarriedFirmwareImage());
}

TEST(UpdateFirmwareCommand,
     ASuccessfulUpdateMakesTheImagesVersionTheDevicesAndASecondUpdateReadsTheNewPlace) {
  // Old firmware keeps its record at 0x7D000; after the update the box runs 7.04, which keeps it at 0xFD000.
  UpdateFixture f({.firmware_version = 0x250, .bt_record = sim::BtRecordPlace::Legacy});
  EXPECT_EQ(UpdateWithOk(f), UpdateResultDialog::kDoneText);
  EXPECT_EQ(f.session.Firmware().Version(), 0x704);
  EXPECT_THAT(std::vector<std::string>(f.Lines().begin(), f.Lines().begin() + 2),
              ElementsAre(" ", " Start the programming: "));
  EXPECT_TRUE(f.sim.driver.AllClosed());

  EXPECT_EQ(UpdateWithOk(f), UpdateResultDialog::kDoneText);
  const auto reads = f.Frames(sim::FrameKind::FlashReadBlock);
  ASSERT_EQ(reads.size(), 2u);
  EXPECT_EQ(reads[0].FlashAddress(), kLegacyBtInfoAddress);
  EXPECT_EQ(reads[1].FlashAddress(), kBtInfoAddress);
  EXPECT_EQ(f.Lines().end()[-5], " BT address (53c). ");
  EXPECT_TRUE(f.FlashHoldsUpdate(CarriedFirmwareImage(), f.box_address));
}

TEST(UpdateFirmwareCommand, AFailedUpdateKeepsTheVersionAndSaysSo) {
  UpdateFixture f({.firmware_version = 0x703});
  f.Fault(sim::FrameKind::FlashStatusRead, {.ignore = true});
  EXPECT_EQ(UpdateWithOk(f), UpdateResultDialog::kFailedText);
  EXPECT_EQ(f.session.Firmware().Version(), 0x703);
  EXPECT_TRUE(f.sim.driver.IsOpen("COM5"));
}

// Another program on the box's port: one that claimed it refuses the update before its warning, one that
// merely has it open is found after the OK; neither way is a byte sent, and the result says why.
TEST(UpdateFirmwareCommand, AnotherProgramOnThePortKeepsTheUpdateFromStartingAndIsNamed) {
  const platform::PortHolder minicom{
      .kind = platform::PortHolder::Kind::Program, .name = "minicom", .pid = 4242};
  struct Case {
    const char* what;
    bool claimed;
    std::vector<int> dialogs;
  } cases[] = {
      {"claimed", true, {kUpdateResultTemplate}},
      {"open without a claim", false, {kUpdateWarningTemplate, kUpdateResultTemplate}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UpdateFixture f({.firmware_version = 0x703});
    platform::PortHolder holder = minicom;
    holder.claimed = c.claimed;
    (c.claimed ? f.sim.driver.Faults("COM5").claimed_by : f.sim.driver.Faults("COM5").open_without_claim) =
        holder;
    const std::size_t writes_before = f.Writes().size();
    const int mark = f.log.LineCount();

    ui::HeadlessHost host;
    host.Expect(kUpdateWarningTemplate,
                [](HeadlessDialog& dialog) { EXPECT_TRUE(dialog.Click(kUpdateWarningOkButton)); });
    std::string result_text;
    host.Expect(kUpdateResultTemplate, [&result_text](HeadlessDialog& dialog) {
      result_text = dialog.Text(kResultText);
      EXPECT_TRUE(dialog.PressEnter());
    });
    const UpdateResult result = UpdateFirmware(f.session, host, CarriedFirmwareImage());

    EXPECT_EQ(result.outcome, UpdateOutcome::PortHeld);
    EXPECT_EQ(host.Opened(), c.dialogs);
    EXPECT_EQ(result_text, UpdateResultDialog::kNotStartedText);
    EXPECT_THAT(f.LinesSince(mark),
                ::testing::Contains(" Firmware update not started: another program is using the port."));
    EXPECT_EQ(f.Writes().size(), writes_before) << "not a byte to the box";
    ASSERT_EQ(f.session.Link().Problems().size(), 1U);
    EXPECT_THAT(f.session.Link().Problems()[0].holders, ElementsAre(holder));
    EXPECT_EQ(f.session.Firmware().Version(), 0x703);
  }
}

TEST(UpdateFirmwareCommand, HoldsItsClaimOnThePortWhileTheWarningIsOpen) {
  UpdateFixture f({.firmware_version = 0x703});
  ui::HeadlessHost host;
  host.Expect(kUpdateWarningTemplate, [&f](HeadlessDialog& dialog) {
    EXPECT_EQ(f.sim.driver.Port("COM5").claims, 1);
    EXPECT_TRUE(dialog.Click(ui::kIdCancel));
  });
  UpdateFirmware(f.session, host, CarriedFirmwareImage());
  EXPECT_THAT(f.sim.driver.OpenAttempts(), IsEmpty()) << "a claim opens nothing";
  f.session.Link().ReleaseClaims();
  EXPECT_EQ(f.sim.driver.Port("COM5").claims, 0);
}

// Between the first pass and its reopening, the port stops opening: a program that honours no claim took it,
// or (the page's NetworkError tells no more) it may as well be the box pulled out, whose advice stays.
TEST(UpdateFirmwareCommand, APortTakenByAnotherProgramMidUpdateIsNamedAsTheCauseNotTheBox) {
  const struct {
    platform::PortProblemKind problem;
    std::string_view result;
  } cases[] = {
      {platform::PortProblemKind::Busy, UpdateResultDialog::kPortTakenText},
      {platform::PortProblemKind::BusyOrDriverError, UpdateResultDialog::kFailedText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.problem));
    UpdateFixture f({.firmware_version = 0x703});
    f.Fault(sim::FrameKind::FlashStatusRead, {.ignore = true});
    sim::PortFaults& faults = f.sim.driver.Faults("COM5");
    faults.write = [&faults, &c](std::size_t write_number, std::span<const std::uint8_t>) {
      if (write_number == 12) {
        faults.open_error = platform::OpenError::Busy;
        faults.open_problem = c.problem;
      }
      return sim::WriteFaultPlan{};
    };
    EXPECT_EQ(UpdateWithOk(f), c.result);
  }
}

}  // namespace
}  // namespace tolvarine
