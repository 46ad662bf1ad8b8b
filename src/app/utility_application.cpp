#include "app/utility_application.h"

#include "app/main_window.h"

namespace tolvarine {

bool UtilityApplication::InitInstance() {
  MainWindow dlg(host_);
  const std::unique_ptr<MainWindowCommands> commands = make_commands_ ? make_commands_(dlg) : nullptr;
  dlg.SetCommands(commands.get());
  dlg.DoModal();  // how the window ended makes no difference
  return false;
}

}  // namespace tolvarine
