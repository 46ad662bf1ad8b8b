// The main window's commands on the Win32 host against a simulated box: what the user sees of Check Device,
// a settings round trip, an update's warning and result, and the trace dialog.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/box_commands.h"
#include "app/main_window.h"
#include "app/utility_application.h"
#include "firmware/firmware_ids.h"
#include "firmware/firmware_image.h"
#include "res/resource_ids.h"
#include "settings/settings_ids.h"
#include "sim/sim_bench.h"
#include "support/temporary_directory.h"
#include "trace/trace_ids.h"
#include "ui/win32/win32_dialog_host.h"
#include "ui/win32/win32_dialog_window.h"
#include "win32_user.h"

namespace tolvarine {
namespace {

using test_support::Win32User;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ui::Win32DialogWindow;

// The desktop program on the Win32 host with a simulated box on COM5.
struct Win32Program {
  explicit Win32Program(sim::BoxConfig config = {}) : sim(std::move(config)), user(host) {}

  // Returns once the main dialog has ended, so a test queues its handlers with Expect before this
  // call and checks what they captured after it. Anything wanted from a control has to be read
  // inside a handler, while its window still exists.
  void Run() {
    // The commands need the main window's log and host, so a callback builds them once that window
    // is there; the driver, registry and clock come from the simulation.
    UtilityApplication app(host, [this](MainWindow& window) {
      return std::make_unique<BoxCommands>(sim.driver, sim.registry, sim.clock, window.Log(), window,
                                           window.Host(), CarriedFirmwareImage());
    });
    app.InitInstance();
  }

  sim::SimulatedSetup sim;
  // Declared before `user`, which is constructed from it: members are initialised in this order
  // and destroyed in reverse.
  ui::Win32DialogHost host;
  Win32User user;
};

// IsWindowVisible takes the parent windows into account, so true means that the dialog is showing
// too.
bool Shown(const Win32DialogWindow& w, int id) {
  return IsWindowVisible(w.ControlHandle(id)) != 0;
}

TEST(Win32Commands, CheckDeviceShowsTheOtherCommandsWhenTheBoxAnswersAndHidesThemWhenItIsGone) {
  Win32Program program;
  std::vector<bool> shown;
  program.user.Expect(kMainDialogTemplate, [&](Win32DialogWindow& w) {
    for (const bool plugged : {true, false}) {
      // The box starts plugged in and is not plugged back, so the pass in which it answers has to
      // come first.
      if (!plugged) {
        program.sim.driver.Unplug(program.sim.port_name);
      }
      Win32User::Click(w, kCheckDeviceButton);
      for (const int id : {kUpdateFirmwareButton, kSettingButton, kDebugTraceButton}) {
        shown.push_back(Shown(w, id));
      }
    }
    // This line dates from the first pass; the failed check after it leaves it in the list.
    EXPECT_THAT(Win32User::Lines(w, kMessageList), Contains(" Found device on COM5"));
    Win32User::Click(w, kCloseButton);
  });
  program.Run();
  // Three buttons per pass: the first three values are with the box present, the last three
  // without it.
  EXPECT_THAT(shown, ElementsAre(true, true, true, false, false, false));
  EXPECT_THAT(program.user.Unexpected(), ElementsAre());
}

TEST(Win32Commands, TheSettingsDialogWritesWhatTheUserChangedAndShowsItNextTime) {
  Win32Program program;
  std::vector<int> caller_id;
  program.user.Expect(kMainDialogTemplate, [](Win32DialogWindow& w) {
    Win32User::Click(w, kCheckDeviceButton);
    Win32User::Click(w, kSettingButton);
    // A click returns only when the dialog it opened has closed, so the second visit starts after
    // the first has written its change. The two handlers for this template are used in the order
    // they were queued.
    Win32User::Click(w, kSettingButton);
    EXPECT_THAT(Win32User::Lines(w, kMessageList), Contains(" Set Caller ID to FALSE"));
    Win32User::Click(w, kCloseButton);
  });
  program.user.Expect(kSettingsTemplate, [&](Win32DialogWindow& w) {
    caller_id.push_back(w.Check(kCallerIdCheck));
    Win32User::Click(w, kCallerIdCheck);  // an automatic check box ticks or unticks itself
    Win32User::Click(w, kSettingsOkButton);
  });
  program.user.Expect(kSettingsTemplate, [&](Win32DialogWindow& w) {
    caller_id.push_back(w.Check(kCallerIdCheck));
    Win32User::PressKey(w, VK_ESCAPE);
  });
  program.Run();
  // The box starts with caller ID on (1). The first visit unticks it and OK writes that, so the
  // second visit reads 0 and leaves with Escape.
  EXPECT_THAT(caller_id, ElementsAre(1, 0));
  EXPECT_THAT(program.user.Unexpected(), ElementsAre());
}

TEST(Win32Commands, AnUpdateAsksFirstAndReportsItsResultInADialog) {
  Win32Program program({.firmware_version = 0x703});
  std::string result;
  program.user.Expect(kMainDialogTemplate, [](Win32DialogWindow& w) {
    Win32User::Click(w, kCheckDeviceButton);
    Win32User::Click(w, kUpdateFirmwareButton);
    EXPECT_THAT(Win32User::Lines(w, kMessageList), Contains(" Success "));
    Win32User::Click(w, kCloseButton);
  });
  program.user.Expect(kUpdateWarningTemplate, [](Win32DialogWindow& w) {
    EXPECT_TRUE(w.IsVisible(kUpdateWarningOkButton));
    Win32User::Click(w, kUpdateWarningOkButton);
  });
  program.user.Expect(kUpdateResultTemplate, [&](Win32DialogWindow& w) {
    // Read before the key press, since Enter closes this dialog.
    result = w.Text(kResultText);
    Win32User::PressKey(w, VK_RETURN);
  });
  program.Run();
  // Checks the order too: the warning has to open before the result. An extra dialog would also
  // make this list differ.
  EXPECT_THAT(program.user.Opened(),
              ElementsAre(kMainDialogTemplate, kUpdateWarningTemplate, kUpdateResultTemplate));
  EXPECT_FALSE(result.empty());
}

TEST(Win32Commands, TheTraceDialogRecordsUntilTheUserClosesIt) {
  const test_support::TemporaryDirectory folder;
  const std::filesystem::path home = std::filesystem::current_path();
  // A file written under a relative name now lands in the temporary folder.
  std::filesystem::current_path(folder.Path());
  Win32Program program;
  std::string shown;
  program.user.Expect(kMainDialogTemplate, [](Win32DialogWindow& w) {
    Win32User::Click(w, kCheckDeviceButton);
    Win32User::Click(w, kDebugTraceButton);
    // The byte count before this text depends on the capture, so only the fixed part is matched.
    EXPECT_THAT(Win32User::Lines(w, kMessageList), Contains(HasSubstr(" bytes of Trace")));
    Win32User::Click(w, kCloseButton);
  });
  program.user.Expect(kTraceCaptureTemplate, [&](Win32DialogWindow& w) {
    shown = w.Text(kTraceMessageText);
    Win32User::ChooseFromWindowMenu(w, ui::kCloseCommand);  // its close box stops the capture as OK does
  });
  program.Run();
  // The working directory belongs to the whole process, so later tests would inherit it. It also
  // has to be left before `folder` is destroyed, because Windows does not remove a directory that
  // is still a process's current one.
  std::filesystem::current_path(home);
  EXPECT_FALSE(shown.empty());
  EXPECT_THAT(program.user.Unexpected(), ElementsAre());
}

}  // namespace
}  // namespace tolvarine
