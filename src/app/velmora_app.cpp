#include "app/velmora_app.h"

#include "app/velmora_dlg.h"

namespace tolvarine {

bool CVelmoraApp::InitInstance() {
  CVelmoraDlg dlg(host_);
  const std::unique_ptr<MainWindowCommands> commands = make_commands_ ? make_commands_(dlg) : nullptr;
  dlg.SetCommands(commands.get());
  dlg.DoModal();  // how the window ended makes no difference
  return false;
}

}  // namespace tolvarine
