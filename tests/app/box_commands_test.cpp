// The main window's buttons driving the commands against a simulated box, as a user would.
#include "app/box_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/main_window.h"
#include "app/utility_application.h"
#include "firmware/firmware_ids.h"
#include "firmware/firmware_image.h"
#include "firmware/update_result_dialog.h"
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

// What kept the port from a command follows the command's own lines, in this program's words; the claim
// ends with the command.
TEST(MainWindowCommands, APortProblemIsToldAfterTheCommandsOwnLines) {
  sim::SimulatedSetup sim({.firmware_version = 0x703});
  ui::HeadlessHost host;
  UtilityApplication app(host, [&](MainWindow& window) {
    return std::make_unique<BoxCommands>(sim.driver, sim.registry, sim.clock, window.Log(), window,
                                         window.Host(), CarriedFirmwareImage());
  });
  const std::string port = *sim.driver.DevicePath("COM5");
  host.Expect(kMainDialogTemplate, [&](HeadlessDialog& d) {
    sim.driver.Faults("COM5").open_error = platform::OpenError::Busy;
    ASSERT_TRUE(d.Click(kCheckDeviceButton));
    std::vector<std::string> items = d.Items(kMessageList);
    ASSERT_GE(items.size(), 3U);
    EXPECT_EQ(items.end()[-3], " Please check device connection.");
    EXPECT_EQ(items.end()[-2], " ");
    EXPECT_EQ(items.end()[-1],
              " Another program is using " + port +
                  " (a terminal program or another copy of this one); close it and try again.");

    sim.driver.Faults("COM5").open_error.reset();
    ASSERT_TRUE(d.Click(kCheckDeviceButton));
    EXPECT_EQ(d.Items(kMessageList).back(), " ") << "a box found: nothing more to tell";
    EXPECT_EQ(sim.driver.Port("COM5").claims, 0);

    sim.driver.Faults("COM5").claimed_by = platform::PortHolder{
        .kind = platform::PortHolder::Kind::Program, .name = "tolvarine-cli", .pid = 99, .claimed = true};
    ASSERT_TRUE(d.Click(kUpdateFirmwareButton));
    items = d.Items(kMessageList);
    EXPECT_EQ(items.end()[-2], " Firmware update not started: another program is using the port.");
    EXPECT_EQ(
        items.end()[-1],
        " " + port + " is claimed by tolvarine-cli (pid 99); let it finish, or close it, and try again.");
    ASSERT_TRUE(d.Click(kCloseButton));
  });
  host.Expect(kUpdateResultTemplate, [](HeadlessDialog& d) {
    EXPECT_EQ(d.Text(kResultText), UpdateResultDialog::kNotStartedText);
    EXPECT_TRUE(d.PressEnter());
  });
  EXPECT_FALSE(app.InitInstance());
  EXPECT_THAT(host.Problems(), IsEmpty());
  EXPECT_TRUE(sim.driver.AllClosed());
}

}  // namespace
}  // namespace tolvarine
