// tolvarine.exe: the desktop program. It shows the main window and ends when the window closes.
#include "app/utility_application.h"
#include "gui/composition_root.h"
#include "ui/win32/win32_dialog_host.h"

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*command_line*/, int /*show*/) {
  tolvarine::ui::Win32DialogHost host;
  tolvarine::UtilityApplication utility(host, tolvarine::gui::BuildCommands,
                                        tolvarine::CommandsRun::OnCommandThread);
  utility.InitInstance();
  return 0;
}
