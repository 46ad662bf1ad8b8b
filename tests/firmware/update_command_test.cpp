#include "firmware/update_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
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
    OnUpdateFirmware(f.session, host, CarriedFirmwareImage());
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

}  // namespace
}  // namespace tolvarine
