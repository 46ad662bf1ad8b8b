// Stopping an update between frames: before the erase it is cancelled and the box restarted into its
// firmware; after it, the update ends at once and the next update repairs the box.

#include "firmware/update_stop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "firmware/firmware_update.h"
#include "firmware/kept_bt_address.h"
#include "firmware/kept_text_file.h"
#include "firmware/update_fixture.h"
#include "support/temporary_directory.h"

namespace tolvarine {
namespace {

using sim::FrameKind;
using test_support::UpdateFixture;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

// A user who asks to stop once the box has heard `frames` frames of `kind`.
class StopAfterFrames final : public UpdateStop {
 public:
  StopAfterFrames(const UpdateFixture& f, FrameKind kind, std::size_t frames)
      : f_(f), kind_(kind), frames_(frames) {}

  bool StopNow(UpdateStage stage) override {
    asked_in.push_back(stage);
    return f_.Frames(kind_).size() >= frames_;
  }

  std::vector<UpdateStage> asked_in;

 private:
  const UpdateFixture& f_;
  FrameKind kind_;
  std::size_t frames_;
};

TEST(UpdateStop, BeforeTheEraseCancelsAndRestartsTheBoxIntoItsFirmware) {
  UpdateFixture f({.firmware_version = 0x150, .bt_record = sim::BtRecordPlace::Legacy});
  StopAfterFrames user(f, FrameKind::FlashReadBlock, 1);
  EXPECT_EQ(RunFirmwareUpdate(f.session, CarriedFirmwareImage(), {.stop = &user}), kUpdateCancelled);

  EXPECT_TRUE(f.Frames(FrameKind::FlashErase).empty());
  EXPECT_EQ(user.asked_in.back(), UpdateStage::BoxIntact);
  EXPECT_EQ(f.Lines().back(), " Firmware update cancelled");
  EXPECT_FALSE(f.sim.driver.IsOpen(f.sim.port_name));
  f.sim.clock.Sleep(std::chrono::seconds(1));
  EXPECT_EQ(f.sim.BoxNow().RunningVersion(), 0x150);
}

TEST(UpdateStop, AfterTheEraseStopsAtOnceAndTheNextUpdateRepairs) {
  const test_support::TemporaryDirectory state;
  const KeptBtAddress kept = KeptBtAddressInDirectory(state.Path());
  UpdateFixture f({.firmware_version = 0x150, .bt_record = sim::BtRecordPlace::Legacy});
  StopAfterFrames user(f, FrameKind::FlashWriteBlock, 10);
  EXPECT_EQ(RunFirmwareUpdate(f.session, CarriedFirmwareImage(), {.kept_address = &kept, .stop = &user}),
            kUpdateStopped);

  EXPECT_EQ(f.Frames(FrameKind::FlashWriteBlock).size(), 10u);
  EXPECT_EQ(user.asked_in.back(), UpdateStage::BoxWithoutFirmware);
  EXPECT_EQ(f.Lines().back(), " Firmware update stopped");
  EXPECT_THAT(f.Lines(), Not(Contains(HasSubstr("Keep trying"))));
  EXPECT_THAT(f.Lines(), Not(Contains(" Fail to program device ")));
  EXPECT_FALSE(f.sim.driver.IsOpen(f.sim.port_name));

  EXPECT_EQ(RunFirmwareUpdate(f.session, CarriedFirmwareImage(), {.kept_address = &kept}), kUpdateDone);
  EXPECT_TRUE(f.FlashHoldsUpdate(CarriedFirmwareImage(), f.box_address));
}

}  // namespace
}  // namespace tolvarine
