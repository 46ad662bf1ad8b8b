// Which Bluetooth address an update gives a box: the box's own, carried over a cut update in this run or a
// later one, and never another box's.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/device_check.h"
#include "firmware/firmware_update.h"
#include "firmware/flash_programming.h"
#include "firmware/kept_bt_address.h"
#include "firmware/update_fixture.h"
#include "link/device_search.h"
#include "support/system_parts.h"
#include "support/temporary_directory.h"

namespace tolvarine {
namespace {

using sim::FrameKind;
using test_support::UpdateFixture;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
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
  ASSERT_EQ(RunFirmwareUpdate(f.session, CarriedFirmwareImage()).outcome, UpdateOutcome::Done);
  PlugInBoxWithoutRecord(f);
  f.session.Link().SetPortName(kPortOfB);

  ASSERT_EQ(RunFirmwareUpdate(f.session, CarriedFirmwareImage()).outcome, UpdateOutcome::Done);
  EXPECT_NE(f.session.BtAddress().Bytes(), f.box_address);
  EXPECT_THAT(f.Lines(), Contains(::testing::StartsWith(" Use assigned BT address (")));
}

TEST(TwoBoxes, TheSearchFindingAnotherPortForgetsTheAddressOfTheLastBox) {
  UpdateFixture f;
  // Box A's update reads its address, then fails every pass before the erase.
  f.Fault(FrameKind::FlashStatusRead, {.ignore = true});
  ASSERT_EQ(RunFirmwareUpdate(f.session, CarriedFirmwareImage()).outcome, UpdateOutcome::Failed);
  f.session.Link().ClosePort();
  f.sim.driver.Unplug(f.sim.port_name);
  PlugInBoxWithoutRecord(f);
  ASSERT_TRUE(FindDevice(f.session));
  ASSERT_EQ(f.session.Link().PortName(), kPortOfB);

  ASSERT_EQ(RunFirmwareUpdate(f.session, CarriedFirmwareImage()).outcome, UpdateOutcome::Done);
  EXPECT_NE(f.session.BtAddress().Bytes(), f.box_address);
  EXPECT_THAT(f.Lines(), Not(Contains(" BT address (53c). ")));
}

TEST(UnknownVersion, LooksForTheRecordAtTheCurrentAddressThenTheLegacyOne) {
  struct Case {
    const char* what;
    sim::BtRecordPlace place;
    std::vector<std::uint32_t> reads;
  };
  const Case cases[] = {
      {"record at 0xFD000", sim::BtRecordPlace::Current, {kBtInfoAddress}},
      {"record at 0x7D000", sim::BtRecordPlace::Legacy, {kBtInfoAddress, kLegacyBtInfoAddress}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UpdateFixture f({.firmware_version = 0x250, .bt_record = c.place});
    f.session.Firmware().AssumeVersion(0);
    ASSERT_EQ(EnterBootMode(f.session), UpdateFailure::None());
    EXPECT_TRUE(ReadStoredBtAddress(f.session));
    EXPECT_EQ(f.session.BtAddress().Bytes(), f.box_address);
    EXPECT_EQ(ReadAddresses(f), c.reads);
  }
}

class KeptAddress : public ::testing::Test {
 protected:
  test_support::TemporaryDirectory state_;
  KeptBtAddress kept_{state_.Path(), &test_support::SystemTextFiles()};
  UpdateServices services_{.kept_address = &kept_};
};

TEST_F(KeptAddress, IsKeptFromBeforeTheEraseUntilTheUpdateSucceeds) {
  UpdateFixture f;
  f.Fault(FrameKind::FlashCrc, {.ignore = true});
  ASSERT_EQ(RunFirmwareUpdate(f.session, CarriedFirmwareImage(), services_).outcome, UpdateOutcome::Failed);
  EXPECT_THAT(kept_.Entries(), ElementsAre(KeptBtAddress::Entry{f.box_address, {}}));

  f.sim.box.Faults().rules.clear();
  ASSERT_EQ(RunFirmwareUpdate(f.session, CarriedFirmwareImage(), services_).outcome, UpdateOutcome::Done);
  EXPECT_THAT(kept_.Entries(), IsEmpty());
}

TEST_F(KeptAddress, GoesToABoxThatLostItsRecordAndIsSaidSo) {
  // No check has heard its firmware, and the port tells nothing of the box: it may be the one the address
  // was kept for.
  UpdateFixture f({.bt_record = sim::BtRecordPlace::None});
  kept_.Keep(f.box_address, {});
  ASSERT_EQ(RunFirmwareUpdate(f.session, CarriedFirmwareImage(), services_).outcome, UpdateOutcome::Done);

  EXPECT_THAT(f.Lines(),
              ElementsAre(" Start the programming: ", " Check Device ...", " Get correct response at 0",
                          " Device has NO stored BT address. ",
                          " Use BT address kept from an unfinished update : 53C", " Erase flash ..........",
                          " Done", " Write flash ..........", " Done", " Verify flash ..........", " Done",
                          " BT address (53c). ", " Reboot MCU ", " ", " Success ", " "));
  EXPECT_TRUE(f.FlashHoldsUpdate(CarriedFirmwareImage(), f.box_address));
  EXPECT_THAT(kept_.Entries(), IsEmpty());
}

TEST_F(KeptAddress, NeverOverridesTheRecordOnTheBox) {
  UpdateFixture f;
  kept_.Keep(kAddressOfB, {});
  ASSERT_EQ(RunFirmwareUpdate(f.session, CarriedFirmwareImage(), services_).outcome, UpdateOutcome::Done);
  EXPECT_TRUE(f.FlashHoldsUpdate(CarriedFirmwareImage(), f.box_address));
  EXPECT_THAT(f.Lines(), Not(Contains(::testing::HasSubstr("kept"))));
}

// A program run on the same machine after another: a new session, which knows the box's port, and Check
// Device's reading of the version (which a box cut after its erase does not answer).
struct ProgramRun {
  ProgramRun(UpdateFixture& f, const std::string& port)
      : session(f.sim.driver, f.sim.registry, f.sim.clock, log) {
    session.Link().SetPortName(port);
    QueryFirmwareVersion(session, CarriedFirmwareImage());
    session.Link().ClosePort();
  }
  MessageLog log;
  DeviceSession session;
};

platform::PortDetails SerialNumber(const std::string& serial) {
  platform::PortDetails details;
  details.serial_number = serial;
  details.stable_paths = {"/dev/serial/by-id/usb-Tolvarine_" + serial + "-if00-port0"};
  return details;
}

BtAddressBytes RecordAddress(sim::Box& box) {
  BtAddressBytes address{};
  const auto flash = box.Flash().Contents();
  std::copy_n(flash.begin() + kBtInfoAddress, address.size(), address.begin());
  return address;
}

// Box A's update is cut after the erase. Box B, whose firmware runs, is updated in another program run: it
// keeps its own record's address, or, without a record, is assigned one, and never gets A's; nor does its
// success drop A's entry. A, updated in a third run, gets its own back from the kept file.
TEST_F(KeptAddress, StaysWithTheBoxItWasReadFrom) {
  struct Case {
    const char* what;
    bool a_has_serial_number;
    bool b_has_serial_number;
    sim::BtRecordPlace b_record;
    BtAddressOrigin b_origin;
  };
  const Case cases[] = {
      {"serial numbers, B with its record", true, true, sim::BtRecordPlace::Current, BtAddressOrigin::Box},
      {"nothing told, B with its record", false, false, sim::BtRecordPlace::Current, BtAddressOrigin::Box},
      {"only A told, B with its record", true, false, sim::BtRecordPlace::Current, BtAddressOrigin::Box},
      {"only B told, B with its record", false, true, sim::BtRecordPlace::Current, BtAddressOrigin::Box},
      {"serial numbers, B without a record", true, true, sim::BtRecordPlace::None, BtAddressOrigin::Assigned},
      {"nothing told, B without a record", false, false, sim::BtRecordPlace::None, BtAddressOrigin::Assigned},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const test_support::TemporaryDirectory state;
    const KeptBtAddress kept(state.Path(), &test_support::SystemTextFiles());
    UpdateFixture f;
    sim::Box& box_b = f.sim.driver.AttachBox(kPortOfB, {.bt_record = c.b_record, .bt_address = kAddressOfB});
    f.sim.registry.AddPort(kPortOfB);
    if (c.a_has_serial_number) {
      f.sim.registry.SetDetails(f.sim.port_name, SerialNumber("A1B2C3"));
    }
    if (c.b_has_serial_number) {
      f.sim.registry.SetDetails(kPortOfB, SerialNumber("Z9Y8X7"));
    }

    f.Fault(FrameKind::FlashWriteBlock, {.ignore = true});
    ASSERT_EQ(RunFirmwareUpdate(f.session, CarriedFirmwareImage(), {.kept_address = &kept}).outcome,
              UpdateOutcome::Failed);
    f.sim.box.Faults().rules.clear();
    f.session.Link().ClosePort();
    f.sim.driver.Unplug(f.sim.port_name);
    f.sim.driver.Replug(f.sim.port_name);
    f.sim.clock.Sleep(std::chrono::seconds(1));

    {
      ProgramRun run_b(f, kPortOfB);
      ASSERT_TRUE(run_b.session.Firmware().Answered());
      const UpdateResult b =
          RunFirmwareUpdate(run_b.session, CarriedFirmwareImage(), {.kept_address = &kept});
      ASSERT_EQ(b.outcome, UpdateOutcome::Done);
      EXPECT_EQ(b.bt_address_origin, c.b_origin);
      EXPECT_THAT(run_b.log.Lines(), Not(Contains(::testing::HasSubstr("kept"))));
      f.sim.clock.Sleep(std::chrono::seconds(1));
      EXPECT_NE(RecordAddress(box_b), f.box_address);
      if (c.b_record == sim::BtRecordPlace::Current) {
        EXPECT_EQ(RecordAddress(box_b), kAddressOfB);
      }
    }
    {
      ProgramRun run_a(f, f.sim.port_name);
      ASSERT_FALSE(run_a.session.Firmware().Answered());
      const UpdateResult a =
          RunFirmwareUpdate(run_a.session, CarriedFirmwareImage(), {.kept_address = &kept});
      ASSERT_EQ(a.outcome, UpdateOutcome::Done);
      EXPECT_EQ(a.bt_address_origin, BtAddressOrigin::Kept);
      EXPECT_THAT(run_a.log.Lines(), Contains(" Use BT address kept from an unfinished update : 53C"));
      EXPECT_TRUE(f.FlashHoldsUpdate(CarriedFirmwareImage(), f.box_address));
    }
    EXPECT_THAT(kept.Entries(), IsEmpty());
  }
}

}  // namespace
}  // namespace tolvarine
