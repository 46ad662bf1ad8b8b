// tolvarine.exe: the desktop program. It shows the main window and ends when the window closes; --help lists
// its options.
#include <sstream>

#include "app/command_thread.h"
#include "app/utility_application.h"
#include "gui/composition_root.h"
#include "gui/windows/program_text.h"
#include "platform/last_resort.h"
#include "platform/windows/win32_serial_driver.h"
#include "ui/win32/win32_dialog_host.h"

namespace {

constexpr tolvarine::gui::DesktopHelpText kHelp{.port_help =
                                                    "The box's comm port, such as COM3: Check Device\n"
                                                    "tries it first, then the ports the system lists",
                                                .example = "Example: tolvarine --port COM5"};

}  // namespace

// The program itself; main runs it so that no exception can end it by an abort.
static int Run() {
  std::ostringstream out;
  std::ostringstream err;
  const tolvarine::platform::windows::Win32SerialDriver driver;
  const tolvarine::gui::DesktopCommandLine line =
      tolvarine::gui::ParseDesktopCommandLine(tolvarine::gui::ProgramArguments(), driver, kHelp, out, err);
  if (line.exit_code) {
    const bool failed = *line.exit_code != 0;
    tolvarine::gui::ShowProgramText(failed ? err.str() : out.str(), failed);
    return *line.exit_code;
  }
  tolvarine::ui::Win32DialogHost host;
  tolvarine::UtilityApplication utility(
      host,
      [&line](tolvarine::MainWindow& main_window) {
        return tolvarine::gui::BuildCommands(main_window, line.options);
      },
      tolvarine::MakeCommandThread);
  utility.InitInstance();
  return 0;
}

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*command_line*/, int /*show*/) {
  return tolvarine::platform::RunAsLastResort("tolvarine", [] { return Run(); });
}
