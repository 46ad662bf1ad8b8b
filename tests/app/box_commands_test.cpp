// The main window's buttons driving the commands against a simulated box, as a user would.
#include "app/box_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/main_window.h"
#include "app/utility_application.h"
#include "firmware/firmware_image.h"
#include "res/resource_ids.h"
#include "sim/sim_bench.h"
#include "ui/headless_dialog.h"
#include "ui/headless_host.h"

namespace tolvarine {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;
using ui::HeadlessDialog;

TEST(MainWindowCommands, CheckDeviceFindsTheBoxAndShowsTheOtherCommands) {
  sim::SimulatedSetup sim({.firmware_version = 0x703});
  ui::HeadlessHost host;
  UtilityApplication app(host, [&](MainWindow& window) {
    return std::make_unique<BoxCommands>(sim.driver, sim.registry, sim.clock, window.Log(), window,
                                         window.Host(), CarriedFirmwareImage());
  });
  host.Expect(kMainDialogTemplate, [](HeadlessDialog& d) {
    ASSERT_TRUE(d.Click(kCheckDeviceButton));
    EXPECT_THAT(d.Items(kMessageList), Contains(" Found device on COM5"));
    EXPECT_THAT(d.Items(kMessageList), Contains(" There is newer firmware available."));
    for (const int id : {kUpdateFirmwareButton, kSettingButton, kDebugTraceButton}) {
      EXPECT_TRUE(d.IsVisible(id)) << id;
    }
    ASSERT_TRUE(d.Click(kCloseButton));
  });
  EXPECT_FALSE(app.InitInstance());
  EXPECT_THAT(host.Problems(), IsEmpty());
  EXPECT_TRUE(sim.driver.AllClosed());
}

}  // namespace
}  // namespace tolvarine
