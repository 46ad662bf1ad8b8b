#pragma once

#include <memory>

#include "app/main_window_commands.h"
#include "gui/desktop_command_line.h"

namespace tolvarine {
class MainWindow;
}

namespace tolvarine::gui {

// Builds the commands behind the main window's buttons, with everything they need (serial ports, clock, the
// window's log and buttons, its dialog host), as the command line asked. The program's one place where the
// parts are put together.
std::unique_ptr<MainWindowCommands> BuildCommands(MainWindow& main_window, const DesktopOptions& options);

}  // namespace tolvarine::gui
