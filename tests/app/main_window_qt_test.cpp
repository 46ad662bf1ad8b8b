// The main window on the Qt host (offscreen): its layout in pixels, its window menu, and a message list that
// reaches the screen while a command still holds the user-interface thread.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "res/resource_ids.h"
#include "support/qt_application.h"
#include "support/recording_commands.h"
#include "ui/qt/qt_dialog_host.h"
#include "ui/qt/qt_dialog_window.h"

namespace tolvarine {
namespace {

using ::testing::ElementsAre;
using ui::QtDialogHost;
using ui::QtDialogWindow;

// What the screen shows of a widget: the window's pixels as last drawn, not a fresh rendering.
QImage OnScreen(const QWidget& widget) {
  const QWidget& window = *widget.window();
  const QRect area(widget.mapTo(&window, QPoint(0, 0)), widget.size());
  return window.screen()
      ->grabWindow(window.winId(), area.x(), area.y(), area.width(), area.height())
      .toImage();
}

// Picks the entry with this text from the popup menu that opens next.
void ChooseFromNextPopup(const QString& text) {
  QTimer::singleShot(0, [text] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions()) {
      if (action->text() == text) {
        menu->setActiveAction(action);
        QTest::keyClick(menu, Qt::Key_Return);
        return;
      }
    }
    menu->close();
    ADD_FAILURE() << "no entry " << text.toStdString();
  });
}

TEST(MainWindowOnScreen, LaysTheTemplateOutInDialogUnitsOfItsFont) {
  ui::TestApplication();
  QtDialogHost host;
  MainWindow dlg(host);
  host.SetOpenHook([](QtDialogWindow& w) {
    EXPECT_EQ(w.Widget().windowTitle(), "Tolvarine Utility Version: 7.04");
    EXPECT_EQ(w.Widget().size(), QSize(498, 478));  // 249 x 255 units of 8 x 15 pixel base units
    EXPECT_EQ(w.ControlWidget(kCheckDeviceButton)->geometry(), QRect(354, 32, 116, 26));
    EXPECT_EQ(w.ControlWidget(kCloseButton)->geometry(), QRect(354, 439, 116, 26));
    EXPECT_EQ(w.ControlWidget(kMessageList)->geometry(), QRect(30, 36, 294, 407));
    EXPECT_TRUE(w.ControlWidget(kUpdateFirmwareButton)->isHidden());
    EXPECT_FALSE(w.ControlWidget(kCheckDeviceButton)->isHidden());
    QTest::keyClick(&w.Widget(), Qt::Key_Escape);
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
}

TEST(MainWindowOnScreen, TheWindowMenuOpensOnARightClickAndFromTheKeyboard) {
  ui::TestApplication();
  QtDialogHost host;
  MainWindow dlg(host);
  std::vector<std::string> opened;
  host.SetOpenHook([&](QtDialogWindow& w) {
    opened.push_back(w.Widget().windowTitle().toStdString());
    if (w.Template().id == kAboutBoxTemplate) {
      QTest::keyClick(&w.Widget(), Qt::Key_Return);  // the About box's default OK
      return;
    }
    ChooseFromNextPopup("&About Tolvarine Utility ...");
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(400, 300),
                            w.Widget().mapToGlobal(QPoint(400, 300)));
    QApplication::sendEvent(&w.Widget(), &click);
    ChooseFromNextPopup("&Close");
    QTest::keyClick(&w.Widget(), Qt::Key_F10, Qt::ShiftModifier);
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  EXPECT_THAT(opened, ElementsAre("Tolvarine Utility Version: 7.04", "About Velmora"));
}

TEST(MainWindowOnScreen, EveryLogLineReachesTheScreenBeforeTheCommandReturns) {
  ui::TestApplication();
  QtDialogHost host;
  MainWindow dlg(host);
  QListWidget* list = nullptr;
  std::vector<int> unchanged_lines;
  bool undrawn_change_shown = true;
  test_support::RecordingCommands commands([&](MainCommand) {
    QImage before = OnScreen(*list);
    for (int i = 1; i <= 30; ++i) {
      dlg.Log().Print(" line %d", i);
      const QImage now = OnScreen(*list);
      if (now == before) {
        unchanged_lines.push_back(i);
      }
      before = now;
    }
    // What is added without drawing stays off the screen until the event loop runs: the check above is real.
    list->item(list->count() - 1)->setText("not drawn");
    undrawn_change_shown = OnScreen(*list) != before;
    list->item(list->count() - 1)->setText(" line 30");
  });
  dlg.SetCommands(&commands);
  int top_index = -1;
  bool newest_line_in_view = false;
  host.SetOpenHook([&](QtDialogWindow& w) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.Widget()));
    list = qobject_cast<QListWidget*>(w.ControlWidget(kMessageList));
    QTest::mouseClick(w.ControlWidget(kCheckDeviceButton), Qt::LeftButton);  // runs the whole command
    top_index = w.TopIndex(kMessageList);
    const QRect newest = list->visualItemRect(list->item(29));
    newest_line_in_view = list->viewport()->rect().contains(newest);
    QTest::keyClick(&w.Widget(), Qt::Key_Escape);
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  EXPECT_THAT(unchanged_lines, ElementsAre());
  EXPECT_FALSE(undrawn_change_shown);
  // The list scrolls as far as it can towards the log's top line: its last page stays full.
  EXPECT_TRUE(newest_line_in_view);
  EXPECT_EQ(top_index, 30 - 27);  // 27 lines of 15 pixels fit
}

}  // namespace
}  // namespace tolvarine
