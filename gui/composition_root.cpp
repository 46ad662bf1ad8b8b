#include "gui/composition_root.h"

#include "app/velmora_dlg.h"

namespace tolvarine::gui {

std::unique_ptr<MainWindowCommands> BuildCommands(CVelmoraDlg& /*main_window*/) {
  // The device commands are not plugged in yet: without commands the buttons do nothing.
  return nullptr;
}

}  // namespace tolvarine::gui
