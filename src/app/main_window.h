#pragma once

#include <functional>
#include <map>

#include "app/list_log_view.h"
#include "app/main_window_commands.h"
#include "app/progress_display.h"
#include "app/ui_thread_log_view.h"
#include "device/command_buttons.h"
#include "log/message_log.h"
#include "ui/control.h"
#include "ui/dialog.h"

namespace tolvarine {

class CommandRunner;

// The window-menu commands of the About entry and of the entry that copies the whole message log.
inline constexpr int kAboutBoxMenuCommand = 0x0010;
inline constexpr int kCopyMessagesMenuCommand = 0x0020;

// The main window: the message list and the command buttons. It lives as long as the program runs; closing it
// (Close, Escape, the close box) ends the program. The commands behind the buttons come from outside; without
// them the buttons do nothing. While a command runs the window is busy: it keeps painting, but ignores its
// buttons, keys and close box until the command returns, so no second command can start, and its buttons
// look disabled. The commands run on a command thread when one is given (the desktop program), else on the
// user-interface thread (tests, one step after another); what they show reaches the window in order either
// way.
class MainWindow : public ui::Dialog, public CommandButtons, public ProgressDisplay {
 public:
  explicit MainWindow(ui::DialogHost& host);

  // The "Messages:" list: what every command reports into.
  [[nodiscard]] MessageLog& Log() { return message_log_; }
  // Not owned; null leaves the buttons without effect. `runner`, not owned either, runs them; null runs them
  // on the user-interface thread.
  void SetCommands(MainWindowCommands* commands, CommandRunner* runner = nullptr) {
    commands_ = commands;
    command_runner_ = runner;
  }

  void ShowCommandButtons(bool show) override;
  // The bar under the list, shown from the first report until the last step or the end of the command.
  void ShowProgress(int done, int total) override;
  void HideProgress() override;

 protected:
  void DoDataExchange(ui::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnSysCommand(int command) override;

 private:
  void RunCommand(MainCommand command);
  // Greys the push buttons for the time of a command, and gives them back their state afterwards.
  void GreyButtons();
  void UngreyButtons();
  void ShowAboutBox();
  // Every line of the log, for the user to send on.
  void CopyMessages();

  ui::Control message_list_;
  int icon_;
  // Declared after the list it draws into and before the log, so the log goes first when the window does.
  ListLogView log_view_;
  UiThreadLogView ui_thread_log_view_;
  MessageLog message_log_;
  MainWindowCommands* commands_ = nullptr;
  CommandRunner* command_runner_ = nullptr;
  // While greyed: whether each push button was enabled before, and the control that had the focus.
  std::map<int, bool> enabled_before_busy_;
  int focus_before_busy_ = 0;
};

}  // namespace tolvarine
