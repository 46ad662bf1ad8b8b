// The main window and Settings at twice the scale, as large text makes them, on a screen of 1280 x 800
// pixels (offscreen): each is larger than the screen, so each is capped to it and scrolls, and every button
// can still be brought into view and clicked where it shows; the keyboard's order stays the template's.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <fstream>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "res/resource_ids.h"
#include "res/shell_templates.h"
#include "settings/settings_templates.h"
#include "support/qt_application.h"
#include "support/temporary_directory.h"
#include "ui/dialog.h"
#include "ui/qt/qt_dialog_host.h"
#include "ui/qt/qt_dialog_window.h"

namespace tolvarine {
namespace {

using ::testing::ElementsAreArray;

// Before the application is made: the platform reads its screen and the scale only then.
void UseA1280By800ScreenAtTwiceTheScale(const test_support::TemporaryDirectory& folder) {
  const std::string config = (folder.Path() / "screen.json").string();
  std::ofstream(config) << R"({"screens": [{"name": "large text", "x": 0, "y": 0, "width": 1280,
                               "height": 800, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
  ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
  ::setenv("QT_SCALE_FACTOR", "2", 1);
}

struct FitCase {
  const char* name;
  const ui::DialogTemplate& dialog_template;
  std::vector<int> shown_later;  // buttons the program shows once a box is found
};

TEST(LargeText, EveryButtonOfTheMainWindowAndSettingsCanBeReachedOnTheScreen) {
  const test_support::TemporaryDirectory folder;
  UseA1280By800ScreenAtTwiceTheScale(folder);
  ui::TestApplication();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  ASSERT_EQ(screen.size(), QSize(640, 400));  // in the scaled pixels the windows are laid out in

  const FitCase cases[] = {
      {"main window", MainDialogTemplate(), {kUpdateFirmwareButton, kSettingButton, kDebugTraceButton}},
      {"Settings", SettingsTemplate(), {}},
  };
  for (const FitCase& c : cases) {
    ui::QtDialogHost host;
    ui::Dialog dialog(host, c.dialog_template);
    host.SetOpenHook([&](ui::QtDialogWindow& w) {
      QWidget& window = w.Widget();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(&window)) << c.name;
      EXPECT_TRUE(screen.contains(window.frameGeometry())) << c.name << ": the window runs off the screen";
      auto* scroller = window.findChild<QScrollArea*>();
      EXPECT_NE(scroller, nullptr) << c.name << " does not scroll";
      for (const int id : c.shown_later) {
        w.ControlWidget(id)->show();
      }
      std::vector<int> reached;
      std::vector<int> tab_stops;
      for (const ui::ControlTemplate& control : c.dialog_template.controls) {
        QWidget* widget = w.ControlWidget(control.id);
        if (widget == nullptr || widget->isHidden()) {
          continue;
        }
        if (widget->focusPolicy() & Qt::TabFocus) {
          tab_stops.push_back(control.id);
        }
        if (qobject_cast<QAbstractButton*>(widget) == nullptr) {
          continue;
        }
        // Scrolled into view, as the user does with the scroll bar, the button is what a click at its
        // centre on the screen lands on.
        if (scroller != nullptr) {
          scroller->ensureWidgetVisible(widget);
        }
        QCoreApplication::processEvents();
        const QPoint centre = widget->mapToGlobal(widget->rect().center());
        if (screen.contains(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size())) &&
            window.childAt(window.mapFromGlobal(centre)) == widget) {
          reached.push_back(control.id);
        } else {
          ADD_FAILURE() << c.name << ": " << control.text << " cannot be clicked";
        }
      }
      EXPECT_FALSE(reached.empty()) << c.name;
      // Tab goes from control to control in the template's order, as at any other size.
      EXPECT_FALSE(tab_stops.empty()) << c.name;
      std::vector<int> tabbed;
      if (!tab_stops.empty()) {
        w.ControlWidget(tab_stops.front())->setFocus();
      }
      for (std::size_t i = 0; i < tab_stops.size(); ++i) {
        tabbed.push_back(w.Focus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      }
      EXPECT_THAT(tabbed, ElementsAreArray(tab_stops)) << c.name;
      // Escape ends the dialog also when a check failed, so that the run goes on.
      QTest::keyClick(&window, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.DoModal(), ui::kIdCancel) << c.name;
  }
}

// The main window opens at its top, with Messages and Check Device in view, though its focus starts on Close
// at its foot; while the update's progress bar shows, the bar and the newest line stay in view.
TEST(LargeText, TheMainWindowOpensAtItsTopAndKeepsAnUpdatesProgressInView) {
  const test_support::TemporaryDirectory folder;
  UseA1280By800ScreenAtTwiceTheScale(folder);
  ui::TestApplication();
  ui::QtDialogHost host;
  MainWindow dlg(host);
  host.SetOpenHook([&](ui::QtDialogWindow& w) {
    QWidget& window = w.Widget();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    QCoreApplication::processEvents();
    auto* scroller = window.findChild<QScrollArea*>();
    ASSERT_NE(scroller, nullptr);
    const auto in_view = [scroller](const QWidget& widget, QRect part) {
      const QRect seen(widget.mapTo(scroller->viewport(), part.topLeft()), part.size());
      return scroller->viewport()->rect().contains(seen);
    };
    const auto whole = [](const QWidget* widget) { return widget->rect(); };
    EXPECT_EQ(w.Focus(), kCloseButton);
    EXPECT_TRUE(in_view(*w.ControlWidget(kCheckDeviceButton), whole(w.ControlWidget(kCheckDeviceButton))));
    EXPECT_FALSE(in_view(*w.ControlWidget(kCloseButton), whole(w.ControlWidget(kCloseButton))));

    // An update's progress shows after Check Device's lines and the update's first ones.
    auto* list = static_cast<QListWidget*>(w.ControlWidget(kMessageList));
    for (int line = 1; line <= 20; ++line) {
      dlg.Log().Print(" line %d", line);
    }
    dlg.ShowProgress(0, 100);
    for (int line = 21; line <= 40; ++line) {
      dlg.Log().Print(" line %d", line);
      QCoreApplication::processEvents();
      EXPECT_TRUE(in_view(*w.ControlWidget(kFlashProgress), whole(w.ControlWidget(kFlashProgress)))) << line;
      EXPECT_TRUE(in_view(*list->viewport(), list->visualItemRect(list->item(list->count() - 1)))) << line;
    }
    dlg.HideProgress();
    // A focus the user moves later is followed: back from Check Device to Close, at the window's foot.
    scroller->verticalScrollBar()->setValue(0);
    w.ControlWidget(kCheckDeviceButton)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(w.Focus(), kCloseButton);
    EXPECT_TRUE(in_view(*w.ControlWidget(kCloseButton), whole(w.ControlWidget(kCloseButton))));
    QTest::keyClick(&window, Qt::Key_Escape);
  });
  dlg.DoModal();
}

}  // namespace
}  // namespace tolvarine
