#pragma once

#include "app/list_log_view.h"
#include "app/main_window_commands.h"
#include "device/command_buttons.h"
#include "log/message_log.h"
#include "ui/control.h"
#include "ui/dialog.h"

namespace tolvarine {

// The window-menu command of the About entry.
inline constexpr int IDM_ABOUTBOX = 0x0010;

// The main window: the message list and the command buttons. It lives as long as the program runs; closing it
// (Close, Escape, the close box) ends the program. The commands behind the buttons come from outside; without
// them the buttons do nothing.
class CVelmoraDlg : public ui::Dialog, public CommandButtons {
 public:
  explicit CVelmoraDlg(ui::DialogHost& host);

  // The "Messages:" list: what every command reports into.
  [[nodiscard]] MessageLog& Log() { return message_log_; }
  // Not owned; null leaves the buttons without effect.
  void SetCommands(MainWindowCommands* commands) { commands_ = commands; }

  void ShowCommandButtons(bool show) override;

 protected:
  void DoDataExchange(ui::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnSysCommand(int command) override;

 private:
  void OnCheckDevice();
  void OnUpdateFirmware();
  void OnSetting();
  void OnDebugTrace();

  ui::Control m_message_list;
  int m_icon;
  // Declared after the list it draws into and before the log, so the log goes first when the window does.
  ListLogView log_view_;
  MessageLog message_log_;
  MainWindowCommands* commands_ = nullptr;
};

}  // namespace tolvarine
