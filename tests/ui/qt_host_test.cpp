// The Qt host on the offscreen platform: fonts and dialog units, and the keyboard of a modal dialog driven
// from the test through its event loop.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "support/dialog_window_contract.h"
#include "support/qt_application.h"
#include "ui/dialog.h"
#include "ui/qt/dialog_font.h"
#include "ui/qt/qt_dialog_host.h"
#include "ui/qt/qt_dialog_window.h"

namespace tolvarine::ui {
namespace {

using ::testing::ElementsAre;

constexpr int kTick = 1030;
constexpr int kOk = 1062;
constexpr int kCancel = 1063;

DialogTemplate ConfirmTemplate(bool system_menu) {
  return {.id = 910,
          .caption = "Confirm",
          .width = 158,
          .height = 60,
          .style = {.system_menu = system_menu},
          .controls = {
              {.id = kTick, .kind = ControlKind::CheckBox, .text = "Echo Cancel", .rect = {6, 14, 80, 16}},
              {.id = kOk, .kind = ControlKind::PushButton, .text = "OK", .rect = {6, 40, 50, 14}},
              {.id = kCancel,
               .kind = ControlKind::DefaultPushButton,
               .text = "Cancel",
               .rect = {103, 40, 50, 14}},
          }};
}

// OK and Cancel with ids of their own, Cancel the default button: Enter cancels unless OK has the focus.
class ConfirmDlg : public Dialog {
 public:
  ConfirmDlg(DialogHost& host, const DialogTemplate& dialog_template) : Dialog(host, dialog_template) {
    MapClicked(kOk, [this] { OnOK(); });
    MapClicked(kCancel, [this] { OnCancel(); });
    MapClicked(kTick, [this] { events.push_back("tick " + std::to_string(Item(kTick).GetCheck())); });
  }
  std::vector<std::string> events;
};

// Runs the dialog modally; `user` acts on the open window from inside its event loop.
int RunWithUser(QtDialogHost& host, Dialog& dialog, std::function<void(QtDialogWindow&)> user) {
  host.SetOpenHook([user = std::move(user)](QtDialogWindow& window) {
    // The keyboard reaches a window once it is active, as a person's keys do.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window.Widget()));
    user(window);
  });
  return dialog.DoModal();
}

QWidget* Focused() {
  return QApplication::focusWidget();
}

TEST(QtHost, ArialResolvesToLiberationSansAtAFixedPixelSize) {
  TestApplication();
  const QFont font = DialogFont(ConfirmTemplate(false));
  EXPECT_EQ(QFontInfo(font).family(), "Liberation Sans");
  EXPECT_EQ(font.pixelSize(), 13);
  const DialogBaseUnits base = BaseUnitsOf(font);
  EXPECT_EQ(base.average_width, 8);
  EXPECT_EQ(base.height, 15);
}

struct KeyCase {
  const char* what;
  std::function<void(QtDialogWindow&)> user;
  int expected;
  std::vector<std::string> events;
};

TEST(QtHost, EnterPressesTheFocusedButtonElseTheDefaultOneAndEscapeCancels) {
  TestApplication();
  const auto button = [](QtDialogWindow& w, int id) {
    return static_cast<QPushButton*>(w.ControlWidget(id));
  };
  const KeyCase cases[] = {
      {"Enter as opened, focus on the check box: the default Cancel",
       [](QtDialogWindow& w) {
         EXPECT_EQ(Focused(), w.ControlWidget(kTick));
         QTest::keyClick(Focused(), Qt::Key_Return);
       },
       kIdCancel,
       {}},
      {"Enter on OK",
       [&](QtDialogWindow& w) {
         button(w, kOk)->setFocus();
         QTest::keyClick(Focused(), Qt::Key_Return);
       },
       kIdOk,
       {}},
      {"Space ticks, then Escape",
       [](QtDialogWindow&) {
         QTest::keyClick(Focused(), Qt::Key_Space);
         QTest::keyClick(Focused(), Qt::Key_Escape);
       },
       kIdCancel,
       {"tick 1"}},
      {"a click on OK",
       [&](QtDialogWindow& w) { QTest::mouseClick(button(w, kOk), Qt::LeftButton); },
       kIdOk,
       {}},
  };
  for (const KeyCase& c : cases) {
    QtDialogHost host;
    const DialogTemplate dialog_template = ConfirmTemplate(false);
    ConfirmDlg dlg(host, dialog_template);
    EXPECT_EQ(RunWithUser(host, dlg, c.user), c.expected) << c.what;
    EXPECT_EQ(dlg.events, c.events) << c.what;
  }
}

TEST(QtHost, OnlyADialogWithAWindowMenuClosesFromItsCloseBox) {
  TestApplication();
  for (const bool system_menu : {false, true}) {
    QtDialogHost host;
    const DialogTemplate dialog_template = ConfirmTemplate(system_menu);
    ConfirmDlg dlg(host, dialog_template);
    bool still_open_after_close = false;
    const int result = RunWithUser(host, dlg, [&](QtDialogWindow& w) {
      EXPECT_EQ(w.Widget().windowFlags().testFlag(Qt::WindowCloseButtonHint), system_menu);
      w.Widget().close();
      still_open_after_close = w.Widget().isVisible();
      if (still_open_after_close) {
        QTest::keyClick(&w.Widget(), Qt::Key_Escape);
      }
    });
    EXPECT_EQ(result, kIdCancel);
    EXPECT_EQ(still_open_after_close, !system_menu);
  }
}

// A check box whose click opens a further dialog, as the settings dialog's Help button does.
class OpenerDlg : public Dialog {
 public:
  OpenerDlg(DialogHost& host, const DialogTemplate& dialog_template, const DialogTemplate& nested_template)
      : Dialog(host, dialog_template) {
    MapClicked(kTick, [this, &nested_template] {
      ConfirmDlg nested(Host(), nested_template);
      nested_result = nested.DoModal();
    });
  }
  int nested_result = 0;
};

TEST(QtHost, AHandlerRunsANestedModalDialogOverItsOwner) {
  TestApplication();
  QtDialogHost host;
  const DialogTemplate outer_template = ConfirmTemplate(true);
  const DialogTemplate inner_template = ConfirmTemplate(false);
  OpenerDlg opener(host, outer_template, inner_template);
  std::vector<std::string> seen;
  host.SetOpenHook([&](QtDialogWindow& w) {
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w.Widget()));
    if (w.Widget().parentWidget() == nullptr) {
      seen.emplace_back("outer");
      QTest::keyClick(Focused(), Qt::Key_Space);  // the nested dialog runs inside this key press
      // The outer window becomes active again only through the event loop; the key goes to it directly.
      QTest::keyClick(&w.Widget(), Qt::Key_Escape);
    } else {
      seen.emplace_back("inner");
      EXPECT_EQ(QApplication::activeModalWidget(), &w.Widget());
      QTest::mouseClick(w.ControlWidget(kOk), Qt::LeftButton);
    }
  });
  EXPECT_EQ(opener.DoModal(), kIdCancel);
  EXPECT_EQ(opener.nested_result, kIdOk);
  EXPECT_THAT(seen, ElementsAre("outer", "inner"));
}

}  // namespace
}  // namespace tolvarine::ui

namespace tolvarine::ui::contract {
namespace {

struct QtDriver {
  static void WithOpenWindow(const DialogTemplate& dialog_template,
                             const std::function<void(DialogWindow&)>& act) {
    TestApplication();
    QtDialogHost host;
    host.SetOpenHook([&act](QtDialogWindow& window) {
      // The focus moves within a window once it is active, as on a desktop.
      EXPECT_TRUE(QTest::qWaitForWindowActive(&window.Widget()));
      act(window);
      window.EndModal(kIdOk);
    });
    Dialog dialog(host, dialog_template);
    EXPECT_EQ(dialog.DoModal(), kIdOk);
  }
  static ProgressSteps ProgressShown(DialogWindow& window, int id) {
    const auto* bar = static_cast<QProgressBar*>(static_cast<QtDialogWindow&>(window).ControlWidget(id));
    return {.done = bar->value(), .total = bar->maximum()};
  }
};

// A line wider than the list is scrolled to sideways, never cut short, and keeps its text; tabs are drawn
// at their tab stops.
TEST(QtHost, AListScrollsSidewaysToTheEndOfItsWidestLine) {
  TestApplication();
  constexpr int kLines = 1040;
  const DialogTemplate lines_template{.id = 911,
                                      .caption = "Lines",
                                      .width = 160,
                                      .height = 100,
                                      .controls = {{.id = kLines,
                                                    .kind = ControlKind::ListBox,
                                                    .rect = {5, 5, 150, 90},
                                                    .style = {.no_selection = true}}}};
  QtDialogHost host;
  Dialog dialog(host, lines_template);
  RunWithUser(host, dialog, [&](QtDialogWindow& w) {
    auto* list = static_cast<QListWidget*>(w.ControlWidget(kLines));
    w.AddString(kLines, "\t Device BT address : 53C");
    QCoreApplication::processEvents();
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0) << "a short line scrolls nothing";

    const std::string wide = " Trace file: C:\\users\\\u042e\u0440\u0438\u0439\\Documents\\Tolvarine.trace";
    w.AddString(kLines, wide);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.ItemText(kLines, 0), "\t Device BT address : 53C");
    EXPECT_EQ(w.ItemText(kLines, 1), wide);
    const int text_width = QFontMetrics(list->font()).horizontalAdvance(QString::fromStdString(wide));
    ASSERT_GT(text_width, list->viewport()->width());
    // Scrolled to its end, the line's row ends inside the list, with the whole text in it.
    list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
    const QRect row = list->visualItemRect(list->item(1));
    EXPECT_LE(row.right(), list->viewport()->width());
    EXPECT_GE(row.width(), text_width);
    QTest::keyClick(&w.Widget(), Qt::Key_Escape);
  });
}

INSTANTIATE_TYPED_TEST_SUITE_P(Qt, DialogWindowContract, QtDriver);

}  // namespace
}  // namespace tolvarine::ui::contract
