#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "app/main_window_commands.h"
#include "ui/dialog_host.h"

namespace tolvarine {

class MainWindow;

// Makes the commands behind the main window's buttons, given the window (its log, its buttons, its host).
// May answer null: the buttons then do nothing.
using CommandFactory = std::function<std::unique_ptr<MainWindowCommands>(MainWindow& main_window)>;

// Where the commands run: on a command thread of their own (the desktop program, so that the box's timing
// never waits on the windows), or on the user-interface thread (tests that script the user step by step).
enum class CommandsRun { OnUiThread, OnCommandThread };

// The application: runs the main window until it closes, and with that the program ends.
class UtilityApplication {
 public:
  UtilityApplication(ui::DialogHost& host, CommandFactory make_commands,
                     CommandsRun commands_run = CommandsRun::OnUiThread)
      : host_(host), make_commands_(std::move(make_commands)), commands_run_(commands_run) {}

  // Runs the main window modally and answers false: there is nothing to do after it.
  bool InitInstance();

 private:
  ui::DialogHost& host_;
  CommandFactory make_commands_;
  CommandsRun commands_run_;
};

}  // namespace tolvarine
