// The web page's host, built natively against a stand-in of the page's script: it answers the dialog-window
// contract as the desktop hosts do, draws on the page every change the dialog reads back, and hands what the
// page reports to the dialog as the user's act.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/dialog_window_contract.h"
#include "support/page_stand_in.h"
#include "ui/accessible_name.h"
#include "ui/control_rules.h"
#include "ui/dialog.h"
#include "ui/system_menu.h"
#include "ui/web/web_dialog_host.h"
#include "ui/web/web_dialog_window.h"

namespace tolvarine::ui::contract {
namespace {

using web::StandInPage;

struct WebDriver {
  static void WithOpenWindow(const DialogTemplate& dialog_template,
                             const std::function<void(DialogWindow&)>& act) {
    StandInPage page;
    web::WebDialogHost host;
    host.SetOpenHook([&act](web::WebDialogWindow& window) {
      act(window);
      window.EndModal(kIdOk);
    });
    Dialog dialog(host, dialog_template);
    EXPECT_EQ(dialog.DoModal(), kIdOk);
    EXPECT_TRUE(page.Windows().empty()) << "a window the dialog left on the page";
  }
  static ProgressSteps ProgressShown(DialogWindow& /*window*/, int id) {
    return StandInPage::Current().Top().controls[id].progress;
  }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Web, DialogWindowContract, WebDriver);

// What the page shows of a control and what the dialog reads of it, in the same words, for the parts the
// control's kind has.
std::string Shown(const ControlTemplate& control, const web::DrawnControl& drawn) {
  std::string shown = drawn.enabled ? "enabled" : "disabled";
  shown += drawn.visible ? " visible" : " hidden";
  if (control.kind == ControlKind::CheckBox) {
    shown += drawn.checked ? " ticked" : " unticked";
  }
  if (ShowsOwnText(control.kind)) {
    shown += " \"" + drawn.text + "\"";
  } else if (control.kind == ControlKind::DropDown) {
    // The page's drop-down shows the line picked, else what was written into its edit field.
    const bool picked = drawn.selection >= 0 && drawn.selection < static_cast<int>(drawn.lines.size());
    shown += " \"" + (picked ? drawn.lines[static_cast<std::size_t>(drawn.selection)] : drawn.text) + "\"";
  }
  if (IsList(control.kind)) {
    for (const std::string& line : drawn.lines) {
      shown += " [" + line + "]";
    }
    shown += " selection " + std::to_string(drawn.selection);
  }
  if (control.kind == ControlKind::ListBox) {
    shown += " top " + std::to_string(drawn.top);
  }
  return shown;
}

std::string Read(const ControlTemplate& control, DialogWindow& window) {
  const int id = control.id;
  std::string read = window.IsEnabled(id) ? "enabled" : "disabled";
  read += window.IsVisible(id) ? " visible" : " hidden";
  if (control.kind == ControlKind::CheckBox) {
    read += window.Check(id) != 0 ? " ticked" : " unticked";
  }
  if (ShowsOwnText(control.kind) || control.kind == ControlKind::DropDown) {
    read += " \"" + window.Text(id) + "\"";
  }
  if (IsList(control.kind)) {
    for (int line = 0; line < window.Count(id); ++line) {
      read += " [" + window.ItemText(id, line) + "]";
    }
    read += " selection " + std::to_string(window.CurSel(id));
  }
  if (control.kind == ControlKind::ListBox) {
    read += " top " + std::to_string(window.TopIndex(id));
  }
  return read;
}

TEST(WebHost, ThePageShowsWhatTheDialogReads) {
  WebDriver::WithOpenWindow(ContractTemplate(), [](DialogWindow& w) {
    w.SetCaption("Renamed");
    w.SetText(kButton, "&Go");
    w.SetText(kTick, "Ticked");
    w.SetText(kLabel, "&Name:");
    w.SetText(kEntry, "typed");
    w.SetText(kIdOk, "Done");
    w.SetCheck(kTick, 1);
    w.Enable(kButton, false);
    w.Show(kPicture, false);
    w.AddString(kChoice, "Delta");  // sorted: between "beta" and "gamma"
    w.AddString(kChoice, "aardvark");
    w.SetCurSel(kChoice, 1);
    w.AddString(kEntry, "three");
    w.SetCurSel(kEntry, 2);
    w.SetCurSel(kLines, 3);
    w.SetTopIndex(kLines, 2);
    w.AddString(kLog, "third");
    w.SetFocus(kTick);

    const web::DrawnWindow& page = StandInPage::Current().Top();
    EXPECT_EQ(page.caption, w.Caption());
    EXPECT_EQ(page.focus, w.Focus());
    for (const ControlTemplate& control : ContractTemplate().controls) {
      const auto drawn = page.controls.find(control.id);
      EXPECT_EQ(Shown(control, drawn != page.controls.end() ? drawn->second : web::DrawnControl{}),
                Read(control, w))
          << "control " << control.id;
    }
  });
}

// A dialog that notes what reaches it, and answers one window-menu entry of its own.
constexpr int kNoteCommand = 0x0110;

class NotingDialog : public Dialog {
 public:
  NotingDialog(DialogHost& host, const DialogTemplate& dialog_template) : Dialog(host, dialog_template) {
    MapClicked(kTick, [this] { notes.push_back("tick " + std::to_string(Item(kTick).GetCheck())); });
    MapClicked(kButton, [this] { notes.push_back("pressed"); });
    MapSelectionChange(kChoice,
                       [this] { notes.push_back("picked " + std::to_string(Item(kChoice).GetCurSel())); });
    MapShortcut(Shortcut::SelectAll, [this] { notes.push_back("select all"); });
    MapShortcut(Shortcut::Help, [this] { notes.push_back("help"); });
  }
  std::vector<std::string> notes;

 protected:
  bool OnInitDialog() override {
    const bool result = Dialog::OnInitDialog();
    GetSystemMenu()->AppendItem(kNoteCommand, "&Note");
    return result;
  }
  void OnSysCommand(int command) override {
    if (command == kNoteCommand) {
      notes.push_back("menu note");
    } else {
      Dialog::OnSysCommand(command);
    }
  }
};

TEST(WebHost, WhatThePageReportsReachesTheDialog) {
  DialogTemplate dialog_template = ContractTemplate();
  dialog_template.style.system_menu = true;
  dialog_template.style.minimize_box = true;
  StandInPage page;
  web::WebDialogHost host;
  web::WebDialogWindow* window = nullptr;
  host.SetOpenHook([&window](web::WebDialogWindow& opened) { window = &opened; });
  NotingDialog dialog(host, dialog_template);

  struct Row {
    const char* what;
    web::UserEvent event;
    std::function<std::string()> seen;  // what the dialog and its window then show
    std::string expected;
  };
  const auto last_note = [&dialog] { return dialog.notes.empty() ? std::string() : dialog.notes.back(); };
  const auto focus_and_note = [&] { return std::to_string(window->Focus()) + " " + last_note(); };
  const std::vector<Row> rows = {
      {"a check box ticked on the page",
       {.kind = web::PageEvent::Clicked, .control = kTick, .value = 1},
       focus_and_note,
       std::to_string(kTick) + " tick 1"},
      {"a push button pressed",
       {.kind = web::PageEvent::Clicked, .control = kButton},
       focus_and_note,
       std::to_string(kButton) + " pressed"},
      {"a line picked in a drop-down list",
       {.kind = web::PageEvent::SelectionChanged, .control = kChoice, .value = 2},
       [&] { return window->Text(kChoice) + " " + focus_and_note(); },
       "gamma " + std::to_string(kChoice) + " picked 2"},
      {"a line number the list no longer has picks none",
       {.kind = web::PageEvent::SelectionChanged, .control = kChoice, .value = 7},
       [&] { return std::to_string(window->CurSel(kChoice)) + " " + last_note(); },
       "-1 picked -1"},
      {"text typed into a drop-down's edit field, no line picked",
       {.kind = web::PageEvent::Typed, .control = kEntry, .text = "typed"},
       [&] { return window->Text(kEntry) + " " + std::to_string(window->CurSel(kEntry)); },
       "typed -1"},
      {"the focus moved by the page",
       {.kind = web::PageEvent::Focus, .control = kLines},
       [&] { return std::to_string(window->Focus()); },
       std::to_string(kLines)},
      {"a click on a control the dialog lacks changes nothing",
       {.kind = web::PageEvent::Clicked, .control = kAbsent},
       focus_and_note,
       std::to_string(kLines) + " picked -1"},
      {"Ctrl+A",
       {.kind = web::PageEvent::Shortcut, .value = static_cast<int>(Shortcut::SelectAll)},
       last_note,
       "select all"},
      {"F1",
       {.kind = web::PageEvent::Shortcut, .value = static_cast<int>(Shortcut::Help)},
       last_note,
       "help"},
      {"the dialog's own window-menu entry",
       {.kind = web::PageEvent::MenuCommand, .value = kNoteCommand},
       last_note,
       "menu note"},
      {"the window menu's Minimize minimizes the page's window",
       {.kind = web::PageEvent::MenuCommand, .value = kMinimizeCommand},
       [&page] { return std::string(page.Top().minimized ? "minimized" : "shown"); },
       "minimized"},
  };
  // Each row's event is reported at one wait, and what it did is read at the next.
  for (const Row& row : rows) {
    page.QueueTurn([&row] { return row.event; });
    page.QueueTurn([&row] {
      EXPECT_EQ(row.seen(), row.expected) << row.what;
      return web::UserEvent{.kind = web::PageEvent::Focus, .control = kNoControl};
    });
  }
  page.QueueEvent({.kind = web::PageEvent::CloseBox});
  EXPECT_EQ(dialog.DoModal(), kIdCancel);
}

TEST(WebHost, EnterOutsideAButtonPressesTheDefaultOneAndEscapeCancels) {
  const struct {
    web::PageEvent key;
    int result;
  } keys[] = {{web::PageEvent::Enter, kIdOk}, {web::PageEvent::Escape, kIdCancel}};
  for (const auto& [key, result] : keys) {
    StandInPage page;
    web::WebDialogHost host;
    Dialog dialog(host, ContractTemplate());
    page.QueueEvent({.kind = web::PageEvent::Focus, .control = kLines});
    page.QueueEvent({.kind = key});
    EXPECT_EQ(dialog.DoModal(), result) << static_cast<int>(key);
  }
}

}  // namespace
}  // namespace tolvarine::ui::contract
