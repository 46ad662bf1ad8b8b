// tolvarine: the desktop program. It shows the main window and ends when the window closes.
#include <QApplication>

#include "app/utility_application.h"
#include "gui/composition_root.h"
#include "ui/qt/qt_dialog_host.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  // Lets the desktop match the window to the installed desktop entry and its icon.
  QApplication::setDesktopFileName(QStringLiteral("tolvarine"));
  tolvarine::ui::QtDialogHost host;
  tolvarine::UtilityApplication utility(host, tolvarine::gui::BuildCommands,
                                        tolvarine::CommandsRun::OnCommandThread);
  utility.InitInstance();
  return 0;
}
