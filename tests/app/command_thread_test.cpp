// The desktop program's commands on their own thread, driven through the main window with the headless host:
// the user sees the same lines, dialogs and box as when the commands run on the user-interface thread, and
// the window stays busy, greyed and deaf to the user until each command has ended.
#include "app/command_thread.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/box_commands.h"
#include "app/main_window.h"
#include "app/utility_application.h"
#include "firmware/firmware_ids.h"
#include "firmware/firmware_image.h"
#include "res/resource_ids.h"
#include "settings/settings_ids.h"
#include "sim/sim_bench.h"
#include "ui/headless_dialog.h"
#include "ui/headless_host.h"

namespace tolvarine {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ui::HeadlessDialog;

constexpr int kPushButtons[] = {kCloseButton, kCheckDeviceButton, kUpdateFirmwareButton, kSettingButton,
                                kDebugTraceButton};

// What the user met in one run of the program.
struct RunSeen {
  std::vector<std::string> log;
  std::vector<int> dialogs_opened;
  std::vector<std::string> problems;
  int firmware_after = 0;
  // Seen while a command ran, with the window handed to the user between the calls the command posted.
  int turns_while_busy = 0;
  int input_taken_while_busy = 0;
  int buttons_usable_while_busy = 0;
  std::vector<ui::ProgressSteps> progress_seen;
  // The newest log lines at the times the bar showed.
  std::set<std::string> lines_under_progress;
};

// Check Device, Update Firmware (OK, then the result) and Setting (cancelled), clicked one after another.
RunSeen RunTheProgram(const CommandRunnerMaker& make_runner) {
  sim::SimulatedSetup sim({.firmware_version = 0x703});
  ui::HeadlessHost host;
  RunSeen run;
  UtilityApplication app(
      host,
      [&](MainWindow& window) {
        return std::make_unique<BoxCommands>(sim.driver, sim.registry, sim.clock, window.Log(), window,
                                             window.Host(), CarriedFirmwareImage(), nullptr, &window);
      },
      make_runner);
  const auto watch_while_busy = [&](HeadlessDialog& d) {
    if (!d.IsBusy() || host.Top() != &d) {
      return;
    }
    ++run.turns_while_busy;
    run.input_taken_while_busy += d.Click(kCheckDeviceButton) ? 1 : 0;
    run.input_taken_while_busy += d.ClickCloseBox() ? 1 : 0;
    run.input_taken_while_busy += d.PressEscape() ? 1 : 0;
    for (const int id : kPushButtons) {
      run.buttons_usable_while_busy += d.IsEnabled(id) ? 1 : 0;
    }
    if (d.IsVisible(kFlashProgress)) {
      const ui::ProgressSteps progress = d.ProgressOf(kFlashProgress);
      if (run.progress_seen.empty() || !(run.progress_seen.back() == progress)) {
        run.progress_seen.push_back(progress);
      }
      run.lines_under_progress.insert(d.Items(kMessageList).back());
    }
  };
  const auto click_and_wait = [&](HeadlessDialog& d, int button) {
    ASSERT_TRUE(d.Click(button));
    host.RunPostedUntil([&] {
      watch_while_busy(d);
      return !d.IsBusy();
    });
    for (const int id : kPushButtons) {
      EXPECT_TRUE(d.IsEnabled(id)) << id << ": back as it was";
    }
  };
  host.Expect(kMainDialogTemplate, [&](HeadlessDialog& d) {
    click_and_wait(d, kCheckDeviceButton);
    click_and_wait(d, kUpdateFirmwareButton);
    EXPECT_FALSE(d.IsVisible(kFlashProgress));
    click_and_wait(d, kSettingButton);
    for (const int id : {kUpdateFirmwareButton, kSettingButton, kDebugTraceButton}) {
      EXPECT_TRUE(d.IsVisible(id)) << id << ": shown by Check Device, and left so";
    }
    EXPECT_EQ(d.Focus(), kSettingButton);
    run.log = d.Items(kMessageList);
    ASSERT_TRUE(d.Click(kCloseButton));
  });
  host.Expect(kUpdateWarningTemplate,
              [](HeadlessDialog& d) { ASSERT_TRUE(d.Click(kUpdateWarningOkButton)); });
  host.Expect(kUpdateResultTemplate, [](HeadlessDialog& d) { ASSERT_TRUE(d.PressEnter()); });
  host.Expect(kSettingsTemplate, [](HeadlessDialog& d) { ASSERT_TRUE(d.PressEscape()); });
  EXPECT_FALSE(app.InitInstance());
  EXPECT_TRUE(sim.driver.AllClosed());
  EXPECT_EQ(host.PendingScripts(), 0);
  run.problems = host.Problems();
  run.dialogs_opened = host.Opened();
  run.firmware_after = sim.BoxNow().RunningVersion();
  return run;
}

TEST(CommandThread, TheUserMeetsTheSameProgramAsWithCommandsOnTheWindowsThread) {
  const RunSeen on_ui_thread = RunTheProgram({});
  const RunSeen on_command_thread = RunTheProgram(MakeCommandThread);

  EXPECT_THAT(on_command_thread.problems, IsEmpty());
  EXPECT_THAT(on_command_thread.log, Contains(" Success "));
  EXPECT_EQ(on_command_thread.log, on_ui_thread.log);
  EXPECT_THAT(on_command_thread.dialogs_opened, ElementsAre(kMainDialogTemplate, kUpdateWarningTemplate,
                                                            kUpdateResultTemplate, kSettingsTemplate));
  EXPECT_EQ(on_command_thread.dialogs_opened, on_ui_thread.dialogs_opened);
  EXPECT_EQ(on_command_thread.firmware_after, 0x704);
  EXPECT_EQ(on_ui_thread.firmware_after, 0x704);
}

TEST(CommandThread, TheBusyWindowIsGreyedIgnoresTheUserAndShowsTheUpdateMoving) {
  const RunSeen run = RunTheProgram(MakeCommandThread);

  ASSERT_GT(run.turns_while_busy, 100);
  EXPECT_EQ(run.input_taken_while_busy, 0);
  EXPECT_EQ(run.buttons_usable_while_busy, 0);
  // The bar moved through the erase, the write and the verification.
  for (const char* line :
       {" Erase flash ..........", " Write flash ..........", " Verify flash .........."}) {
    EXPECT_THAT(run.lines_under_progress, Contains(line));
  }
  // It rose one step at a time from the start of the programming to its last step, and never showed a
  // finished update.
  ASSERT_GT(run.progress_seen.size(), 100U);
  const int total = run.progress_seen.front().total;
  EXPECT_EQ(run.progress_seen.front().done, 0);
  EXPECT_EQ(run.progress_seen.back().done, total - 1);
  for (std::size_t i = 1; i < run.progress_seen.size(); ++i) {
    EXPECT_EQ(run.progress_seen[i].done, run.progress_seen[i - 1].done + 1);
  }
}

}  // namespace
}  // namespace tolvarine
