#include "gui/composition_root.h"

#include "gui/desktop_commands.h"

namespace tolvarine::gui {

std::unique_ptr<MainWindowCommands> BuildCommands(MainWindow& main_window, const DesktopOptions& options) {
  return std::make_unique<DesktopCommands>(main_window, options.port);
}

}  // namespace tolvarine::gui
