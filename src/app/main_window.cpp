#include "app/main_window.h"

#include <array>
#include <cstddef>
#include <string>

#include "app/about_box.h"
#include "app/command_runner.h"
#include "app/version_text.h"
#include "res/resource_ids.h"
#include "res/shell_templates.h"
#include "res/string_table.h"
#include "ui/data_exchange.h"

namespace tolvarine {
namespace {

// The main window's command buttons and the command each runs. A new command's button is one row here, beside
// its enumerator (app/main_window_commands.h), its id (res/resource_ids.h) and its place in the main window's
// template (res/shell_templates.cpp).
struct CommandButton {
  int id;
  MainCommand command;
  // Shown only once Check Device has found a box, and hidden again when it finds none.
  bool needs_box;
};

constexpr std::array kCommandButtons{
    CommandButton{.id = kCheckDeviceButton, .command = MainCommand::CheckDevice, .needs_box = false},
    CommandButton{.id = kUpdateFirmwareButton, .command = MainCommand::UpdateFirmware, .needs_box = true},
    CommandButton{.id = kSettingButton, .command = MainCommand::Setting, .needs_box = true},
    CommandButton{.id = kDebugTraceButton, .command = MainCommand::DebugTrace, .needs_box = true},
};

// Row i runs the i-th command: no command has two buttons, and the rows keep the enumeration's order.
constexpr bool RowsFollowTheCommands() {
  for (std::size_t row = 0; row < kCommandButtons.size(); ++row) {
    if (static_cast<std::size_t>(kCommandButtons[row].command) != row) {
      return false;
    }
  }
  return true;
}
static_assert(RowsFollowTheCommands());

}  // namespace

MainWindow::MainWindow(ui::DialogHost& host)
    : ui::Dialog(host, MainDialogTemplate()),
      icon_(kMainIcon),
      log_view_(message_list_),
      ui_thread_log_view_(log_view_, host.UiQueue()) {
  message_log_.Attach(&ui_thread_log_view_);
  for (const CommandButton& button : kCommandButtons) {
    MapClicked(button.id, [this, command = button.command] { RunCommand(command); });
  }
  // Where the window manager's title-bar menu cannot carry the About entry, F1 is the way to it.
  MapShortcut(ui::Shortcut::Help, [this] { ShowAboutBox(); });
  MapShortcut(ui::Shortcut::SelectAll, [this] { message_list_.SelectAllLines(); });
  MapShortcut(ui::Shortcut::Copy, [this] { CopyMessages(); });
}

void MainWindow::ShowCommandButtons(bool show) {
  Host().UiQueue().RunHereOrPost([this, show] {
    for (const CommandButton& button : kCommandButtons) {
      if (button.needs_box) {
        Item(button.id).Show(show);
      }
    }
  });
}

void MainWindow::ShowProgress(int done, int total) {
  Host().UiQueue().RunHereOrPost([this, done, total] {
    ui::Control bar = Item(kFlashProgress);
    if (done >= total) {
      bar.Show(false);
      return;
    }
    bar.SetProgress(done, total);
    bar.Show(true);
    bar.RepaintNow();
  });
}

void MainWindow::HideProgress() {
  Host().UiQueue().RunHereOrPost([this] { Item(kFlashProgress).Show(false); });
}

void MainWindow::DoDataExchange(ui::DataExchange& dx) {
  ui::Dialog::DoDataExchange(dx);
  ui::DdxControl(dx, kMessageList, message_list_);
}

bool MainWindow::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  if (ui::SystemMenu* menu = GetSystemMenu()) {
    const std::string about = LoadResourceString(kAboutMenuString);
    if (!about.empty()) {
      menu->AppendSeparator();
      menu->AppendItem(kAboutBoxMenuCommand, about);
      menu->AppendItem(kCopyMessagesMenuCommand, LoadResourceString(kCopyMessagesMenuString));
    }
  }
  SetIcon(icon_);
  SetCaption("Tolvarine Utility Version: " + std::string(kVersionText));
  return true;
}

void MainWindow::OnSysCommand(int command) {
  if ((command & 0xFFF0) == kAboutBoxMenuCommand) {
    ShowAboutBox();
  } else if ((command & 0xFFF0) == kCopyMessagesMenuCommand) {
    CopyMessages();
  } else {
    ui::Dialog::OnSysCommand(command);
  }
}

void MainWindow::ShowAboutBox() {
  AboutBox about(Host());
  about.DoModal();
}

void MainWindow::CopyMessages() {
  std::string text;
  for (const std::string& line : message_log_.Lines()) {
    text += line;
    text += '\n';
  }
  Host().SetClipboardText(text);
}

void MainWindow::RunCommand(MainCommand command) {
  if (commands_ == nullptr || IsBusy()) {
    return;
  }
  SetBusy(true);
  GreyButtons();
  MainWindowCommands* commands = commands_;
  auto run = [commands, command] { commands->Run(command); };
  auto finished = [this] {
    HideProgress();
    UngreyButtons();
    SetBusy(false);
  };
  if (command_runner_ == nullptr) {
    run();
    finished();
  } else {
    command_runner_->Start(std::move(run), std::move(finished));
  }
}

void MainWindow::GreyButtons() {
  focus_before_busy_ = FocusedControl();
  enabled_before_busy_.clear();
  for (const ui::ControlTemplate& control : Template().controls) {
    if (control.kind == ui::ControlKind::PushButton || control.kind == ui::ControlKind::DefaultPushButton) {
      ui::Control button = Item(control.id);
      enabled_before_busy_[control.id] = button.IsEnabled();
      button.Enable(false);
    }
  }
}

void MainWindow::UngreyButtons() {
  for (const auto& [id, enabled] : enabled_before_busy_) {
    Item(id).Enable(enabled);
  }
  enabled_before_busy_.clear();
  // A window moves its focus away from a control it disables; the user finds it where it was.
  if (focus_before_busy_ != ui::kNoControl) {
    GotoDlgCtrl(focus_before_busy_);
  }
}

}  // namespace tolvarine
