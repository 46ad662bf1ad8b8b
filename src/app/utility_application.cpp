#include "app/utility_application.h"

#include "app/main_window.h"

namespace tolvarine {

bool UtilityApplication::InitInstance() {
  MainWindow dlg(host_);
  const std::unique_ptr<MainWindowCommands> commands = make_commands_ ? make_commands_(dlg) : nullptr;
  // Declared after the commands: it ends before they go.
  const std::unique_ptr<CommandRunner> runner = make_runner_ ? make_runner_(host_.UiQueue()) : nullptr;
  dlg.SetCommands(commands.get(), runner.get());
  dlg.DoModal();  // how the window ended makes no difference
  return false;
}

}  // namespace tolvarine
