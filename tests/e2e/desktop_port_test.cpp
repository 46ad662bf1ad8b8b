// tolvarine --port against tolvarine-sim in a process of its own, on a pseudo-terminal in real time: the
// desktop program's command line and its parts (the machine's port list and serial ports, the command
// thread), with Check Device clicked in its window offscreen; and the program's own help and usage errors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QListWidget>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_thread.h"
#include "app/main_window.h"
#include "app/utility_application.h"
#include "child_process.h"
#include "gui/composition_root.h"
#include "gui/desktop_command_line.h"
#include "platform/posix/posix_serial_driver.h"
#include "res/resource_ids.h"
#include "sim_process.h"
#include "support/qt_application.h"
#include "support/temporary_directory.h"
#include "ui/qt/qt_dialog_host.h"
#include "ui/qt/qt_dialog_window.h"

namespace tolvarine::e2e {
namespace {

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::HasSubstr;

// Generous: a check takes well under a second. The limit only keeps a fault from hanging the suite.
constexpr int kCheckLimitMs = 30'000;

// The lines of the window's message list.
std::vector<std::string> LogLines(const ui::QtDialogWindow& window) {
  const auto* list = qobject_cast<const QListWidget*>(window.ControlWidget(kMessageList));
  std::vector<std::string> lines;
  for (int i = 0; i < list->count(); ++i) {
    lines.push_back(list->item(i)->text().toStdString());
  }
  return lines;
}

TEST(DesktopAgainstSim, CheckDeviceTriesThePortNamedOnTheCommandLineFirstAndFindsTheBox) {
  ui::TestApplication();
  // The program keeps its state and traces in the user's folders: here, the test's own.
  const test_support::TemporaryDirectory home;
  ::setenv("HOME", home.Path().c_str(), 1);
  ::setenv("XDG_STATE_HOME", home.Path().c_str(), 1);
  Sim sim;
  ASSERT_FALSE(sim.Port().empty()) << "tolvarine-sim printed no port";
  const platform::posix::PosixSerialDriver driver;
  std::ostringstream out;
  std::ostringstream err;
  const gui::DesktopCommandLine line =
      gui::ParseDesktopCommandLine({"tolvarine", "--port", sim.Port()}, driver, {}, out, err);
  ASSERT_FALSE(line.exit_code) << err.str();

  ui::QtDialogHost host;
  std::vector<std::string> log;
  bool found = false;
  host.SetOpenHook([&](ui::QtDialogWindow& w) {
    if (w.Template().id != kMainDialogTemplate) {
      return;
    }
    QTest::mouseClick(w.ControlWidget(kCheckDeviceButton), Qt::LeftButton);
    // The command has ended when the buttons are no longer greyed.
    const QWidget* setting = w.ControlWidget(kSettingButton);
    const QWidget* close = w.ControlWidget(kCloseButton);
    const QDeadlineTimer deadline(kCheckLimitMs);
    while ((setting->isHidden() || !close->isEnabled()) && !deadline.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    found = !setting->isHidden();
    log = LogLines(w);
    QTest::keyClick(&w.Widget(), Qt::Key_Escape);
  });
  UtilityApplication utility(
      host, [&line](MainWindow& main_window) { return gui::BuildCommands(main_window, line.options); },
      MakeCommandThread);
  utility.InitInstance();

  EXPECT_TRUE(found);
  const auto first_check =
      std::ranges::find_if(log, [](const std::string& l) { return l.starts_with("      Check "); });
  ASSERT_NE(first_check, log.end());
  EXPECT_EQ(*first_check, "      Check " + sim.Port());
  EXPECT_THAT(log, Contains(" Found device on " + sim.Port()));
}

TEST(DesktopProgram, HelpNamesThePortOptionAndABadPortIsAUsageError) {
  const struct {
    std::vector<std::string> arguments;
    int exit_code;
    const char* out;
    const char* err;
  } cases[] = {
      {{"--help"}, 0, "--port PATH", ""},
      {{"--port", ""}, 2, "", "tolvarine: --port : not a port name this system can open"},
      {{"--no-such-option"}, 2, "", "--no-such-option"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> argv{TOLVARINE_DESKTOP_PATH};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    const ProgramResult result = RunProgram(argv, 30s);
    EXPECT_EQ(result.exit_code, c.exit_code) << c.arguments.front();
    EXPECT_THAT(result.out, HasSubstr(c.out)) << c.arguments.front();
    EXPECT_THAT(result.err, HasSubstr(c.err)) << c.arguments.front();
  }
  EXPECT_THAT(
      RunProgram({TOLVARINE_DESKTOP_PATH, "--help"}, 30s).out,
      HasSubstr(
          "Check Device tries it first,\n                              then the ports the system lists"));
}

}  // namespace
}  // namespace tolvarine::e2e
