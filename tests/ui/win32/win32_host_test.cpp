// The Win32 host: templates laid out by Windows' dialog manager, the real control classes, the keys and the
// close box as the dialog layer defines them, the window menu, the message list's scrolling and a busy
// window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "firmware/firmware_templates.h"
#include "res/resource_ids.h"
#include "res/shell_templates.h"
#include "settings/settings_templates.h"
#include "support/dialog_window_contract.h"
#include "support/recording_commands.h"
#include "trace/trace_template.h"
#include "ui/dialog.h"
#include "ui/win32/win32_dialog_host.h"
#include "ui/win32/win32_dialog_window.h"
#include "ui/win32/windows_api.h"
#include "win32_user.h"

namespace tolvarine::ui {
namespace {

using test_support::Win32User;
using ::testing::ElementsAre;

// Where a control sits, in pixels of its dialog's client area.
RECT ClientRectOf(HWND control) {
  RECT rect;
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// The dialog manager converts each of a control's four numbers on its own, the size too.
RECT Pixels(HWND dialog, DialogRect units) {
  RECT converted{units.x, units.y, units.width, units.height};
  ::MapDialogRect(dialog, &converted);
  return {converted.left, converted.top, converted.left + converted.right, converted.top + converted.bottom};
}

std::string ClassOf(HWND control) {
  char name[64] = {};
  GetClassNameA(control, name, sizeof name);
  return name;
}

struct TemplateCase {
  const char* name;
  const DialogTemplate& (*get)();
};

void PrintTo(const TemplateCase& c, std::ostream* out) {
  *out << c.name;
}

class EveryTemplate : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(EveryTemplate, PutsEachControlWhereItsTemplateSaysInTheDialogsOwnUnits) {
  const DialogTemplate& dialog_template = GetParam().get();
  Win32DialogHost host;
  Win32User user(host);
  user.Expect(dialog_template.id, [&](Win32DialogWindow& w) {
    RECT client;
    GetClientRect(w.Handle(), &client);
    const RECT size = Pixels(w.Handle(), {0, 0, dialog_template.width, dialog_template.height});
    EXPECT_EQ(client.right, size.right);
    EXPECT_EQ(client.bottom, size.bottom);
    for (const ControlTemplate& control : dialog_template.controls) {
      HWND handle = w.ControlHandle(control.id);
      if (control.id == kStaticId || control.kind == ControlKind::Icon) {
        continue;  // several share the id; an icon takes its own size
      }
      ASSERT_NE(handle, nullptr) << control.id;
      const RECT expected = Pixels(w.Handle(), control.rect);
      const RECT actual = ClientRectOf(handle);
      EXPECT_EQ(actual.left, expected.left) << control.id;
      EXPECT_EQ(actual.top, expected.top) << control.id;
      EXPECT_EQ(actual.right, expected.right) << control.id;
      if (IsList(control.kind) && control.kind != ControlKind::ListBox) {
        // Closed, a drop-down is one line high; the template's height is for the opened list, whose exact
        // height is the dialog manager's affair (wine's leaves out the edit field's height).
        RECT closed;
        RECT dropped;
        GetWindowRect(handle, &closed);
        SendMessageW(handle, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
        EXPECT_LT(actual.bottom, expected.bottom) << control.id;
        EXPECT_GT(dropped.bottom, closed.bottom) << control.id;
      } else {
        EXPECT_EQ(actual.bottom, expected.bottom) << control.id;
      }
      EXPECT_EQ(IsWindowVisible(handle) != 0, !control.style.hidden) << control.id;
    }
    Win32User::PressKey(w, VK_ESCAPE);
  });
  Dialog dialog(host, dialog_template);
  EXPECT_EQ(dialog.DoModal(), kIdCancel);
  EXPECT_THAT(user.Unexpected(), ElementsAre());
}

INSTANTIATE_TEST_SUITE_P(Templates, EveryTemplate,
                         ::testing::Values(TemplateCase{"Main", MainDialogTemplate},
                                           TemplateCase{"About", AboutBoxTemplate},
                                           TemplateCase{"Settings", SettingsTemplate},
                                           TemplateCase{"Help", SettingsHelpTemplate},
                                           TemplateCase{"Trace", TraceCaptureTemplate},
                                           TemplateCase{"Warning", UpdateWarningTemplate},
                                           TemplateCase{"Result", UpdateResultTemplate}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Win32MainWindow, IsMadeOfTheRealControlClassesWithTheListsStyle) {
  Win32DialogHost host;
  Win32User user(host);
  MainWindow dlg(host);
  user.Expect(kMainDialogTemplate, [](Win32DialogWindow& w) {
    char title[64] = {};
    GetWindowTextA(w.Handle(), title, sizeof title);
    EXPECT_STREQ(title, "Tolvarine Utility Version: 7.04");
    EXPECT_EQ(ClassOf(w.ControlHandle(kCheckDeviceButton)), "Button");
    EXPECT_EQ(ClassOf(w.ControlHandle(kFlashProgress)), PROGRESS_CLASSA);
    HWND list = w.ControlHandle(kMessageList);
    EXPECT_EQ(ClassOf(list), "ListBox");
    const auto style = static_cast<DWORD>(GetWindowLongW(list, GWL_STYLE));
    const DWORD wanted = LBS_NOSEL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY;
    EXPECT_EQ(style & wanted, wanted);
    EXPECT_EQ(style & LBS_SORT, 0U);
    // Screen readers name the list by the static before it: a hidden one with the label's text.
    HWND name_label = GetWindow(list, GW_HWNDPREV);
    char name[32] = {};
    GetWindowTextA(name_label, name, sizeof name);
    EXPECT_EQ(ClassOf(name_label), "Static");
    EXPECT_STREQ(name, "Messages:");
    EXPECT_FALSE(IsWindowVisible(name_label));
    // The progress bar has no label beside it: its hidden static names what it shows.
    GetWindowTextA(GetWindow(w.ControlHandle(kFlashProgress), GW_HWNDPREV), name, sizeof name);
    EXPECT_STREQ(name, "Firmware Update");
    // The dialog manager draws a control's border as a sunken edge.
    EXPECT_NE(GetWindowLongW(list, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
    const auto window_style = static_cast<DWORD>(GetWindowLongW(w.Handle(), GWL_STYLE));
    EXPECT_NE(window_style & WS_MINIMIZEBOX, 0U);
    EXPECT_NE(GetWindowLongW(w.Handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
    const LRESULT icon = SendMessageW(w.Handle(), WM_GETICON, ICON_BIG, 0);  // icon 128
    EXPECT_NE(icon, 0);
    EXPECT_EQ(SendMessageW(w.Handle(), WM_QUERYDRAGICON, 0, 0), icon);  // what a minimised window shows
    Win32User::PressKey(w, VK_ESCAPE);
  });
  EXPECT_EQ(dlg.DoModal(), kIdCancel);
}

// Where a control sits on the screen.
RECT ScreenRectOf(HWND control) {
  RECT rect;
  GetWindowRect(control, &rect);
  return rect;
}

bool Inside(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

TEST(Win32LargeDialog, IsCutToTheWorkAreaAndScrollsTheFocusedControlIntoView) {
  static constexpr int kTop = 10;
  static constexpr int kBottom = 11;
  // Far taller than any screen: large text does this to the main window and Settings on a small screen.
  const DialogTemplate tall{
      .id = 920,
      .caption = "Tall",
      .width = 120,
      .height = 2000,
      .controls = {
          {.id = kTop, .kind = ControlKind::PushButton, .text = "Top", .rect = {10, 10, 50, 14}},
          {.id = kBottom, .kind = ControlKind::PushButton, .text = "Bottom", .rect = {10, 1980, 50, 14}},
      }};
  Win32DialogHost host;
  Win32User user(host);
  user.Expect(tall.id, [&](Win32DialogWindow& w) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_NE(GetMonitorInfoW(MonitorFromWindow(w.Handle(), MONITOR_DEFAULTTOPRIMARY), &monitor), 0);
    EXPECT_TRUE(Inside(monitor.rcWork, ScreenRectOf(w.Handle())));
    EXPECT_NE(GetWindowLongW(w.Handle(), GWL_STYLE) & WS_VSCROLL, 0);
    RECT client;
    GetClientRect(w.Handle(), &client);
    MapWindowPoints(w.Handle(), nullptr, reinterpret_cast<POINT*>(&client), 2);
    EXPECT_TRUE(Inside(client, ScreenRectOf(w.ControlHandle(kTop))));
    EXPECT_FALSE(Inside(client, ScreenRectOf(w.ControlHandle(kBottom))));
    // Tab moves the focus to the bottom button, and the window scrolls it into view.
    w.SetFocus(kTop);
    Win32User::PressKey(w, VK_TAB);
    host.UiQueue().Post([&w, client] {
      EXPECT_EQ(w.Focus(), kBottom);
      EXPECT_TRUE(Inside(client, ScreenRectOf(w.ControlHandle(kBottom))));
      EXPECT_FALSE(Inside(client, ScreenRectOf(w.ControlHandle(kTop))));
      // The scroll bar brings the top back.
      SendMessageW(w.Handle(), WM_VSCROLL, SB_TOP, 0);
      EXPECT_TRUE(Inside(client, ScreenRectOf(w.ControlHandle(kTop))));
      Win32User::PressKey(w, VK_ESCAPE);
    });
  });
  Dialog dialog(host, tall);
  EXPECT_EQ(dialog.DoModal(), kIdCancel);
  EXPECT_THAT(user.Unexpected(), ElementsAre());
}

// On a small or scaled screen a dialog opens at its top, where its first controls are, though the focus
// starts on a control at its foot (as the main window's does, on Close). A focus moved later is followed
// (IsCutToTheWorkAreaAndScrollsTheFocusedControlIntoView).
TEST(Win32LargeDialog, OpensAtItsTopWhereverTheFocusStarts) {
  static constexpr int kTop = 10;
  static constexpr int kBottom = 11;
  const DialogTemplate tall{
      .id = 921,
      .caption = "Tall",
      .width = 120,
      .height = 2000,
      .controls = {
          {.id = kTop, .kind = ControlKind::PushButton, .text = "Top", .rect = {10, 10, 50, 14}},
          {.id = kBottom, .kind = ControlKind::PushButton, .text = "Bottom", .rect = {10, 1980, 50, 14}},
      }};
  // The dialog puts the focus on its foot as it opens.
  struct FocusAtTheFoot : Dialog {
    using Dialog::Dialog;
    bool OnInitDialog() override {
      Dialog::OnInitDialog();
      Item(kBottom).SetFocus();
      return false;
    }
  };
  Win32DialogHost host;
  Win32User user(host);
  user.Expect(tall.id, [&](Win32DialogWindow& w) {
    RECT client;
    GetClientRect(w.Handle(), &client);
    MapWindowPoints(w.Handle(), nullptr, reinterpret_cast<POINT*>(&client), 2);
    // Once the window has taken a few messages, as the user sees it.
    host.UiQueue().Post([&w, client] {
      EXPECT_EQ(w.Focus(), kBottom);
      EXPECT_TRUE(Inside(client, ScreenRectOf(w.ControlHandle(kTop))));
      EXPECT_FALSE(Inside(client, ScreenRectOf(w.ControlHandle(kBottom))));
      Win32User::PressKey(w, VK_ESCAPE);
    });
  });
  FocusAtTheFoot dialog(host, tall);
  EXPECT_EQ(dialog.DoModal(), kIdCancel);
  EXPECT_THAT(user.Unexpected(), ElementsAre());
}

// While a progress bar shows under a list on a window cut to its screen, the bar and the list's newest line
// are scrolled into view as lines come, as the main window's are during an update.
TEST(Win32LargeDialog, KeepsTheProgressBarAndTheNewestLineInViewWhileTheBarShows) {
  static constexpr int kList = 10;
  static constexpr int kBar = 11;
  static constexpr int kTop = 12;
  const DialogTemplate tall{
      .id = 922,
      .caption = "Tall",
      .width = 160,
      .height = 1200,
      .controls = {
          {.id = kTop, .kind = ControlKind::PushButton, .text = "Top", .rect = {10, 2, 50, 14}},
          {.id = kList,
           .kind = ControlKind::ListBox,
           .rect = {10, 20, 140, 1160},
           .style = {.no_selection = true}},
          {.id = kBar,
           .kind = ControlKind::ProgressBar,
           .rect = {10, 1185, 140, 9},
           .style = {.hidden = true, .tab_stop = false}},
      }};
  Win32DialogHost host;
  Win32User user(host);
  user.Expect(tall.id, [&](Win32DialogWindow& w) {
    RECT client;
    GetClientRect(w.Handle(), &client);
    MapWindowPoints(w.Handle(), nullptr, reinterpret_cast<POINT*>(&client), 2);
    HWND list = w.ControlHandle(kList);
    const auto newest_line = [&] {
      RECT line;
      SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(w.Count(kList) - 1),
                   reinterpret_cast<LPARAM>(&line));
      MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&line), 2);
      return line;
    };
    w.AddString(kList, " before the bar");
    EXPECT_TRUE(Inside(client, ScreenRectOf(w.ControlHandle(kTop))))
        << "lines alone do not scroll the window";

    w.SetProgress(kBar, 1, 10);
    w.Show(kBar, true);
    EXPECT_TRUE(Inside(client, ScreenRectOf(w.ControlHandle(kBar))));
    RECT list_client;
    GetClientRect(list, &list_client);
    const int rows = list_client.bottom / static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    for (int line = 2; line <= rows + 5; ++line) {
      w.AddString(kList, " line " + std::to_string(line));
      w.SetTopIndex(kList, std::max(0, w.Count(kList) - rows));
      EXPECT_TRUE(Inside(client, ScreenRectOf(w.ControlHandle(kBar)))) << line;
    }
    EXPECT_TRUE(Inside(client, newest_line()));
    w.Show(kBar, false);
    Win32User::PressKey(w, VK_ESCAPE);
  });
  Dialog dialog(host, tall);
  EXPECT_EQ(dialog.DoModal(), kIdCancel);
  EXPECT_THAT(user.Unexpected(), ElementsAre());
}

// A dialog with a plain and a default button, a check box, and a window menu or none.
class KeyDialog : public Dialog {
 public:
  static constexpr int kPlain = 10;
  static constexpr int kDefault = 11;
  static constexpr int kTick = 12;

  KeyDialog(DialogHost& host, const DialogTemplate& t) : Dialog(host, t) {
    MapClicked(kPlain, [this] { EndDialog(kPlain); });
    MapClicked(kDefault, [this] { EndDialog(kDefault); });
  }

  static DialogTemplate Make(bool system_menu) {
    return {.id = 900,
            .caption = "Keys",
            .width = 120,
            .height = 60,
            .style = {.system_menu = system_menu},
            .controls = {
                {.id = kTick, .kind = ControlKind::CheckBox, .text = "Tick", .rect = {5, 5, 50, 10}},
                {.id = kPlain, .kind = ControlKind::PushButton, .text = "Plain", .rect = {5, 40, 50, 14}},
                {.id = kDefault,
                 .kind = ControlKind::DefaultPushButton,
                 .text = "Default",
                 .rect = {65, 40, 50, 14}}}};
  }
};

struct KeyCase {
  const char* name;
  bool system_menu;
  int focus;  // the control with the focus when the user acts
  std::vector<std::function<void(Win32DialogWindow&)>> acts;
  int result;
};

void Press(WPARAM key, Win32DialogWindow& w) {
  Win32User::PressKey(w, key);
}
void CloseBox(Win32DialogWindow& w) {
  Win32User::ChooseFromWindowMenu(w, kCloseCommand);
}

class Keys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(Keys, EndTheDialogAsTheDialogLayerDefines) {
  const KeyCase& c = GetParam();
  const DialogTemplate dialog_template = KeyDialog::Make(c.system_menu);
  Win32DialogHost host;
  Win32User user(host);
  user.Expect(dialog_template.id, [&c](Win32DialogWindow& w) {
    w.SetFocus(c.focus);
    for (const auto& act : c.acts) {
      act(w);
    }
  });
  KeyDialog dialog(host, dialog_template);
  EXPECT_EQ(dialog.DoModal(), c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, Keys,
    ::testing::Values(
        KeyCase{"EnterPressesTheFocusedButton",
                true,
                KeyDialog::kPlain,
                {[](auto& w) { Press(VK_RETURN, w); }},
                KeyDialog::kPlain},
        KeyCase{"EnterElsewherePressesTheDefaultButton",
                true,
                KeyDialog::kTick,
                {[](auto& w) { Press(VK_RETURN, w); }},
                KeyDialog::kDefault},
        KeyCase{"EscapeCancels", true, KeyDialog::kPlain, {[](auto& w) { Press(VK_ESCAPE, w); }}, kIdCancel},
        KeyCase{"TheCloseBoxCancels", true, KeyDialog::kTick, {CloseBox}, kIdCancel},
        // Without a window menu there is no close box: only the later Escape ends the dialog.
        KeyCase{"NoCloseBoxWithoutAWindowMenu",
                false,
                KeyDialog::kTick,
                {CloseBox, [](auto& w) { Press(VK_RETURN, w); }},
                KeyDialog::kDefault}),
    [](const auto& test) { return std::string(test.param.name); });

std::vector<std::string> MenuTexts(HMENU menu) {
  std::vector<std::string> texts;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    char text[80] = {};
    GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    texts.push_back(GetMenuItemID(menu, i) == 0 ? "-" : text);
  }
  return texts;
}

TEST(Win32MainWindow, HasTheAboutEntryInItsRealWindowMenu) {
  Win32DialogHost host;
  Win32User user(host);
  MainWindow dlg(host);
  std::vector<std::string> menu;
  user.Expect(kMainDialogTemplate, [&](Win32DialogWindow& w) {
    HMENU system_menu = GetSystemMenu(w.Handle(), FALSE);
    menu = MenuTexts(system_menu);
    EXPECT_EQ(GetMenuItemID(system_menu, GetMenuItemCount(system_menu) - 2),
              static_cast<UINT>(kAboutBoxMenuCommand));
    Win32User::ChooseFromWindowMenu(w, kAboutBoxMenuCommand);
  });
  user.Expect(kAboutBoxTemplate, [](Win32DialogWindow& w) {
    HWND main_window = GetWindow(w.Handle(), GW_OWNER);
    EXPECT_EQ(IsWindowEnabled(main_window), FALSE);       // modal over the main window
    Win32User::PressKey(w, VK_RETURN);                    // its default OK
    PostMessageW(main_window, WM_KEYDOWN, VK_ESCAPE, 0);  // once the About box has closed
  });
  EXPECT_EQ(dlg.DoModal(), kIdCancel);
  EXPECT_THAT(user.Opened(), ElementsAre(kMainDialogTemplate, kAboutBoxTemplate));
  ASSERT_GE(menu.size(), 3U);
  EXPECT_THAT(std::vector(menu.end() - 3, menu.end()),
              ElementsAre("-", "&About Tolvarine Utility ...", "Copy messages"));
}

TEST(Win32MainWindow, ScrollsTheMessageListSoTheNewestLineStaysInView) {
  Win32DialogHost host;
  Win32User user(host);
  MainWindow dlg(host);
  user.Expect(kMainDialogTemplate, [&](Win32DialogWindow& w) {
    HWND list = w.ControlHandle(kMessageList);
    RECT client;
    GetClientRect(list, &client);
    const int rows = client.bottom / static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    int lines = 0;
    for (const int upto : {10, 26, 60}) {
      while (lines < upto) {
        dlg.Log().Print(" line %d", ++lines);
      }
      // The log asks for the newest 23 lines from the 26th on; the list scrolls no further than a full page.
      const int asked = lines > 25 ? lines - 23 : 0;
      const int expected = std::max(0, std::min(asked, lines - rows));
      EXPECT_EQ(w.TopIndex(kMessageList), expected) << lines;
      EXPECT_GT(w.TopIndex(kMessageList) + rows, lines - 1) << lines;
    }
    EXPECT_EQ(w.ItemText(kMessageList, 59), " line 60");
    EXPECT_NE(GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL, 0);  // shown once the lines do not fit
    Win32User::PressKey(w, VK_ESCAPE);
  });
  dlg.DoModal();
}

// A tab in a log line goes to a tab stop rather than showing as a box, and a line wider than the list can be
// scrolled to sideways; the lines' text stays as it was logged.
TEST(Win32MainWindow, LogLinesKeepTheirTabsAndCanBeScrolledToWhole) {
  Win32DialogHost host;
  Win32User user(host);
  MainWindow dlg(host);
  user.Expect(kMainDialogTemplate, [&](Win32DialogWindow& w) {
    HWND list = w.ControlHandle(kMessageList);
    EXPECT_NE(GetWindowLongW(list, GWL_STYLE) & LBS_USETABSTOPS, 0);
    RECT client;
    GetClientRect(list, &client);
    dlg.Log().Print("\t Device BT address : %c%c%c", '5', '3', 'C');
    EXPECT_LE(SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0), client.right)
        << "a short line scrolls nothing";

    const std::string long_line =
        " Trace file: C:\\users\\\u042e\u0440\u0438\u0439\\Documents\\Tolvarine.trace";
    dlg.Log().Print("%s", long_line.c_str());
    EXPECT_EQ(w.ItemText(kMessageList, 0), "\t Device BT address : 53C");
    EXPECT_EQ(w.ItemText(kMessageList, 1), long_line);
    // The line as the list's font draws it fits in the extent the list scrolls over.
    const std::wstring wide(L" Trace file: C:\\users\\\u042e\u0440\u0438\u0439\\Documents\\Tolvarine.trace");
    HDC context = GetDC(list);
    HGDIOBJ old_font = SelectObject(context, reinterpret_cast<HGDIOBJ>(SendMessageW(list, WM_GETFONT, 0, 0)));
    RECT drawn{};
    DrawTextW(context, wide.c_str(), static_cast<int>(wide.size()), &drawn,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(context, old_font);
    ReleaseDC(list, context);
    ASSERT_GT(drawn.right, client.right) << "the line must be wider than the list";
    EXPECT_GE(SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0), drawn.right);
    Win32User::PressKey(w, VK_ESCAPE);
  });
  dlg.DoModal();
}

TEST(Win32MainWindow, DropsTheUsersInputWhileACommandRunsAndShowsItsProgress) {
  Win32DialogHost host;
  Win32User user(host);
  MainWindow dlg(host);
  Win32DialogWindow* open = nullptr;
  bool progress_shown = false;
  int progress = 0;
  // A command that, while it holds the window, has the user click and press keys, and shows progress.
  test_support::RecordingCommands commands([&](MainCommand) {
    Win32User::Click(*open, kCheckDeviceButton);  // a click sent straight to the button
    PostMessageW(open->ControlHandle(kCheckDeviceButton), WM_LBUTTONDOWN, MK_LBUTTON, 0);
    PostMessageW(open->ControlHandle(kCheckDeviceButton), WM_LBUTTONUP, 0, 0);
    PostMessageW(open->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageW(open->Handle(), WM_SYSCOMMAND, kCloseCommand, 0);
    dlg.ShowProgress(97, 253);
    host.ProcessEventsWhileBusy();
    progress_shown = IsWindowVisible(open->ControlHandle(kFlashProgress)) != 0;
    progress = static_cast<int>(SendMessageW(open->ControlHandle(kFlashProgress), PBM_GETPOS, 0, 0));
  });
  dlg.SetCommands(&commands);
  user.Expect(kMainDialogTemplate, [&](Win32DialogWindow& w) {
    open = &w;
    Win32User::Click(w, kCheckDeviceButton);
    EXPECT_FALSE(w.IsVisible(kFlashProgress));  // hidden again once the command has returned
    Win32User::PressKey(w, VK_ESCAPE);
  });
  EXPECT_EQ(dlg.DoModal(), kIdCancel);
  EXPECT_THAT(commands.Runs(), ElementsAre(MainCommand::CheckDevice));
  EXPECT_TRUE(progress_shown);
  EXPECT_EQ(progress, 97);
}

}  // namespace
}  // namespace tolvarine::ui

namespace tolvarine::ui::contract {
namespace {

struct Win32Driver {
  static void WithOpenWindow(const DialogTemplate& dialog_template,
                             const std::function<void(DialogWindow&)>& act) {
    Win32DialogHost host;
    host.SetOpenHook([&act](Win32DialogWindow& window) {
      act(window);
      window.EndModal(kIdOk);
    });
    Dialog dialog(host, dialog_template);
    EXPECT_EQ(dialog.DoModal(), kIdOk);
  }
  static ProgressSteps ProgressShown(DialogWindow& window, int id) {
    HWND bar = static_cast<Win32DialogWindow&>(window).ControlHandle(id);
    return {.done = static_cast<int>(SendMessageW(bar, PBM_GETPOS, 0, 0)),
            .total = static_cast<int>(SendMessageW(bar, PBM_GETRANGE, FALSE, 0))};
  }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Win32, DialogWindowContract, Win32Driver);

}  // namespace
}  // namespace tolvarine::ui::contract
