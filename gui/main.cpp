// tolvarine: the desktop program. It shows the main window and ends when the window closes.
#include <QApplication>

#include "app/velmora_app.h"
#include "gui/composition_root.h"
#include "ui/qt/qt_dialog_host.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  // Lets the desktop match the window to the installed desktop entry and its icon.
  QApplication::setDesktopFileName(QStringLiteral("tolvarine"));
  tolvarine::ui::QtDialogHost host;
  tolvarine::CVelmoraApp velmora(host, tolvarine::gui::BuildCommands);
  velmora.InitInstance();
  return 0;
}
