#pragma once

#include <memory>

#include "app/main_window_commands.h"

namespace tolvarine {
class MainWindow;
}

namespace tolvarine::gui {

// Builds the commands behind the main window's buttons, with everything they need (serial ports, clock, the
// window's log and buttons, its dialog host). The program's one place where the parts are put together.
std::unique_ptr<MainWindowCommands> BuildCommands(MainWindow& main_window);

}  // namespace tolvarine::gui
