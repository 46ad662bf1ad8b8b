// tolvarine: the desktop program. It shows the main window and ends when the window closes; --help lists its
// options.
#include <QApplication>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_thread.h"
#include "app/utility_application.h"
#include "gui/composition_root.h"
#include "platform/last_resort.h"
#include "platform/posix/posix_serial_driver.h"
#include "ui/qt/qt_dialog_host.h"

namespace {

constexpr tolvarine::gui::DesktopHelpText kHelp{
    .port_help =
        "The box's serial port, such as /dev/ttyUSB0 or the path\n"
        "tolvarine-sim prints: Check Device tries it first,\n"
        "then the ports the system lists",
    .example =
        "Qt's own options (such as -platform) are taken as well.\n"
        "\n"
        "Example, against the simulated box on the path tolvarine-sim prints:\n"
        "  coproc SIM { exec tolvarine-sim; }; read -r port <&\"${SIM[0]}\"; tolvarine --port \"$port\""};

tolvarine::gui::DesktopCommandLine ReadCommandLine(int argc, char* argv[]) {
  const tolvarine::platform::posix::PosixSerialDriver driver;
  return tolvarine::gui::ParseDesktopCommandLine(std::vector<std::string>(argv, argv + argc), driver, kHelp,
                                                 std::cout, std::cerr);
}

}  // namespace

// The program itself; main runs it so that no exception can end it by an abort.
static int Run(int& argc, char* argv[]) {
  // Before the application object: the help needs no display.
  if (tolvarine::gui::AsksForHelp(std::vector<std::string>(argv, argv + argc))) {
    return ReadCommandLine(argc, argv).exit_code.value_or(0);
  }
  QApplication application(argc, argv);
  // Lets the desktop match the window to the installed desktop entry and its icon.
  QApplication::setDesktopFileName(QStringLiteral("tolvarine"));
  // Qt has taken its own options out of argv.
  const tolvarine::gui::DesktopCommandLine line = ReadCommandLine(argc, argv);
  if (line.exit_code) {
    return *line.exit_code;
  }
  tolvarine::ui::QtDialogHost host;
  tolvarine::UtilityApplication utility(
      host,
      [&line](tolvarine::MainWindow& main_window) {
        return tolvarine::gui::BuildCommands(main_window, line.options);
      },
      tolvarine::MakeCommandThread);
  utility.InitInstance();
  return 0;
}

int main(int argc, char* argv[]) {
  // By reference: the application object keeps argc's address.
  return tolvarine::platform::RunAsLastResort("tolvarine", [&argc, argv] { return Run(argc, argv); });
}
