// Which Bluetooth address an update gives a box: the box's own, carried over a cut update in this run or a
// later one, and never another box's.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "firmware/firmware_update.h"
#include "firmware/flash_programming.h"
#include "firmware/kept_bt_address.h"
#include "firmware/update_fixture.h"
#include "link/device_search.h"
#include "support/temporary_directory.h"

namespace tolvarine {
namespace {

using sim::FrameKind;
using test_support::UpdateFixture;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

std::vector<std::uint32_t> ReadAddresses(const UpdateFixture& f) {
  std::vector<std::uint32_t> addresses;
  for (const sim::Frame& frame : f.Frames(FrameKind::FlashReadBlock)) {
    addresses.push_back(frame.FlashAddress());
  }
  return addresses;
}

// Box B, which has lost its record, on COM6 next to box A on COM5.
constexpr const char* kPortOfB = "COM6";
const BtAddressBytes kAddressOfB{0x77, 0x0E, 0x00, 0x0B, 0x04, 0x06};

void PlugInBoxWithoutRecord(UpdateFixture& f) {
  f.sim.driver.AttachBox(kPortOfB, {.bt_record = sim::BtRecordPlace::None, .bt_address = kAddressOfB});
  f.sim.registry.AddPort(kPortOfB);
}

TEST(TwoBoxes, AfterASuccessfulUpdateTheNextBoxDoesNotInheritTheAddress) {
  UpdateFixture f;
  ASSERT_EQ(RunFirmwareUpdate(f.session, CarriedFirmwareImage()), 0);
  PlugInBoxWithoutRecord(f);
  f.session.link.SetPortName(kPortOfB);

  ASSERT_EQ(RunFirmwareUpdate(f.session, CarriedFirmwareImage()), 0);
  EXPECT_NE(f.session.bt_address, f.box_address);
  EXPECT_THAT(f.Lines(), Contains(::testing::StartsWith(" Use assigned BT address (")));
}

TEST(TwoBoxes, TheSearchFindingAnotherPortForgetsTheAddressOfTheLastBox) {
  UpdateFixture f;
  // Box A's update reads its address, then fails every pass before the erase.
  f.Fault(FrameKind::FlashStatusRead, {.ignore = true});
  ASSERT_EQ(RunFirmwareUpdate(f.session, CarriedFirmwareImage()), 1);
  f.session.link.ClosePort();
  f.sim.driver.Unplug(f.sim.port_name);
  PlugInBoxWithoutRecord(f);
  ASSERT_TRUE(FindDevice(f.session));
  ASSERT_EQ(f.session.link.PortName(), kPortOfB);

  ASSERT_EQ(RunFirmwareUpdate(f.session, CarriedFirmwareImage()), 0);
  EXPECT_NE(f.session.bt_address, f.box_address);
  EXPECT_THAT(f.Lines(), Not(Contains(" BT address (53c). ")));
}

TEST(UnknownVersion, LooksForTheRecordAtTheCurrentAddressThenTheLegacyOne) {
  struct Case {
    const char* what;
    sim::BtRecordPlace place;
    std::vector<std::uint32_t> reads;
  };
  const Case cases[] = {
      {"record at 0xFD000", sim::BtRecordPlace::Current, {BtInfoAddress}},
      {"record at 0x7D000", sim::BtRecordPlace::Legacy, {BtInfoAddress, LegacyBtInfoAddress}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UpdateFixture f({.firmware_version = 0x250, .bt_record = c.place});
    f.session.device_version = 0;
    ASSERT_TRUE(EnterBootMode(f.session));
    EXPECT_TRUE(ReadStoredBtAddress(f.session));
    EXPECT_EQ(f.session.bt_address, f.box_address);
    EXPECT_EQ(ReadAddresses(f), c.reads);
  }
}

class KeptAddress : public ::testing::Test {
 protected:
  test_support::TemporaryDirectory state_;
  KeptBtAddress kept_{state_.Path()};
  UpdateServices services_{.kept_address = &kept_};
};

TEST_F(KeptAddress, IsKeptFromBeforeTheEraseUntilTheUpdateSucceeds) {
  UpdateFixture f;
  f.Fault(FrameKind::FlashCrc, {.ignore = true});
  ASSERT_EQ(RunFirmwareUpdate(f.session, CarriedFirmwareImage(), services_), 1);
  EXPECT_EQ(kept_.Load(), f.box_address);

  f.sim.box.Faults().rules.clear();
  ASSERT_EQ(RunFirmwareUpdate(f.session, CarriedFirmwareImage(), services_), 0);
  EXPECT_EQ(kept_.Load(), std::nullopt);
}

TEST_F(KeptAddress, GoesToABoxThatLostItsRecordAndIsSaidSo) {
  UpdateFixture f({.bt_record = sim::BtRecordPlace::None});
  kept_.Keep(f.box_address);
  ASSERT_EQ(RunFirmwareUpdate(f.session, CarriedFirmwareImage(), services_), 0);

  EXPECT_THAT(f.Lines(),
              ElementsAre(" Start the programming: ", " Check Device ...", " Get correct response at 0",
                          " Device has NO stored BT address. ",
                          " Use BT address kept from an unfinished update : 53C", " Erase flash ..........",
                          " Done", " Write flash ..........", " Done", " Verify flash ..........", " Done",
                          " BT address (53c). ", " Reboot MCU ", " ", " Success ", " "));
  EXPECT_TRUE(f.FlashHoldsUpdate(CarriedFirmwareImage(), f.box_address));
  EXPECT_EQ(kept_.Load(), std::nullopt);
}

TEST_F(KeptAddress, NeverOverridesTheRecordOnTheBox) {
  UpdateFixture f;
  kept_.Keep(kAddressOfB);
  ASSERT_EQ(RunFirmwareUpdate(f.session, CarriedFirmwareImage(), services_), 0);
  EXPECT_TRUE(f.FlashHoldsUpdate(CarriedFirmwareImage(), f.box_address));
  EXPECT_THAT(f.Lines(), Not(Contains(::testing::HasSubstr("kept"))));
}

}  // namespace
}  // namespace tolvarine
