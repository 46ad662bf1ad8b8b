#include "app/utility_application.h"

#include <optional>

#include "app/command_thread.h"
#include "app/main_window.h"

namespace tolvarine {

bool UtilityApplication::InitInstance() {
  MainWindow dlg(host_);
  const std::unique_ptr<MainWindowCommands> commands = make_commands_ ? make_commands_(dlg) : nullptr;
  // Declared after the commands: it ends before they go.
  std::optional<CommandThread> command_thread;
  if (commands_run_ == CommandsRun::OnCommandThread) {
    command_thread.emplace(host_.UiQueue());
  }
  dlg.SetCommands(commands.get(), command_thread ? &*command_thread : nullptr);
  dlg.DoModal();  // how the window ended makes no difference
  return false;
}

}  // namespace tolvarine
