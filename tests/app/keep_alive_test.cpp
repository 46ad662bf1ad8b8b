// A command on the user-interface thread keeps the windows alive through its waits, and the main window
// ignores the user until the command returns.
#include "app/keep_alive.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/box_commands.h"
#include "app/keep_alive_clock.h"
#include "app/keep_alive_serial.h"
#include "app/main_window.h"
#include "app/utility_application.h"
#include "firmware/firmware_ids.h"
#include "firmware/firmware_image.h"
#include "res/resource_ids.h"
#include "sim/sim_bench.h"
#include "ui/headless_dialog.h"
#include "ui/headless_host.h"

namespace tolvarine {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Not;
using ui::HeadlessDialog;

// The simulated box behind the decorators a desktop program puts around its platform; the host's windows
// are kept alive at every chance, so that each wait shows.
struct KeepAliveSetup {
  explicit KeepAliveSetup(ui::HeadlessHost& host)
      : keep_alive([&host] { host.ProcessEventsWhileBusy(); }, std::chrono::milliseconds::zero()) {}

  sim::SimulatedSetup sim{{.firmware_version = 0x703}};
  KeepAlive keep_alive;
  KeepAliveSerialDriver driver{sim.driver, keep_alive};
  KeepAliveClock clock{sim.clock, keep_alive};
};

TEST(BusyMainWindow, AnUpdateKeepsTheWindowsAliveShowsItsProgressAndIgnoresTheUser) {
  ui::HeadlessHost host;
  KeepAliveSetup setup(host);
  HeadlessDialog* main_window = nullptr;
  bool updating = false;
  int ticks = 0;
  std::vector<ui::HeadlessDialog::Progress> progress_seen;
  host.WhileBusy([&] {
    ++ticks;
    if (!updating || host.Top() != main_window) {
      return;
    }
    EXPECT_TRUE(main_window->IsBusy());
    EXPECT_FALSE(main_window->Click(kCheckDeviceButton));
    EXPECT_FALSE(main_window->ClickCloseBox());
    EXPECT_FALSE(main_window->PressEscape());
    if (main_window->IsVisible(kFlashProgress)) {
      const ui::HeadlessDialog::Progress progress = main_window->ProgressOf(kFlashProgress);
      if (progress_seen.empty() || !(progress_seen.back() == progress)) {
        progress_seen.push_back(progress);
      }
    }
  });
  UtilityApplication app(host, [&](MainWindow& window) {
    return std::make_unique<BoxCommands>(setup.driver, setup.sim.registry, setup.clock, window.Log(), window,
                                         window.Host(), CarriedFirmwareImage(), nullptr, &window);
  });
  host.Expect(kMainDialogTemplate, [&](HeadlessDialog& d) {
    main_window = &d;
    ASSERT_TRUE(d.Click(kCheckDeviceButton));
    EXPECT_GT(ticks, 0) << "the device search waits too";
    EXPECT_FALSE(d.IsBusy());
    updating = true;
    ASSERT_TRUE(d.Click(kUpdateFirmwareButton));
    updating = false;
    EXPECT_FALSE(d.IsBusy());
    EXPECT_FALSE(d.IsVisible(kFlashProgress));
    EXPECT_THAT(d.Items(kMessageList), Contains(" Success "));
    ASSERT_TRUE(d.Click(kCloseButton));
  });
  host.Expect(kUpdateWarningTemplate,
              [](HeadlessDialog& d) { ASSERT_TRUE(d.Click(kUpdateWarningOkButton)); });
  host.Expect(kUpdateResultTemplate, [](HeadlessDialog& d) { ASSERT_TRUE(d.PressEnter()); });
  EXPECT_FALSE(app.InitInstance());
  EXPECT_THAT(host.Problems(), IsEmpty());
  EXPECT_TRUE(setup.sim.driver.AllClosed());

  // The bar rose from the first block to the last, one step at a time, and never showed a finished write.
  ASSERT_GT(progress_seen.size(), 100U);
  const int total = progress_seen.front().total;
  EXPECT_EQ(progress_seen.front().done, 0);
  EXPECT_EQ(progress_seen.back().done, total - 1);
  for (std::size_t i = 1; i < progress_seen.size(); ++i) {
    EXPECT_EQ(progress_seen[i].done, progress_seen[i - 1].done + 1);
  }
}

TEST(BusyMainWindow, TheWindowsAreLeftAloneByWaitsOffTheirThread) {
  ui::HeadlessHost host;
  KeepAliveSetup setup(host);
  int ticks = 0;
  host.WhileBusy([&] { ++ticks; });
  std::thread([&] { setup.clock.Sleep(std::chrono::milliseconds(50)); }).join();
  EXPECT_EQ(ticks, 0);
  setup.clock.Sleep(std::chrono::milliseconds(50));
  EXPECT_GT(ticks, 0);
}

}  // namespace
}  // namespace tolvarine
