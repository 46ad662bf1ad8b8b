#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "app/command_runner.h"
#include "app/main_window_commands.h"
#include "ui/dialog_host.h"

namespace tolvarine {

class MainWindow;

// Makes the commands behind the main window's buttons, given the window (its log, its buttons, its host).
// May answer null: the buttons then do nothing.
using CommandFactory = std::function<std::unique_ptr<MainWindowCommands>(MainWindow& main_window)>;

// The application: runs the main window until it closes, and with that the program ends.
class UtilityApplication {
 public:
  // Where the commands run: on the runner `make_runner` makes (the desktop program's command thread, so that
  // the box's timing never waits on the windows), or, when it is empty, on the user-interface thread (the
  // page, and tests that script the user step by step).
  UtilityApplication(ui::DialogHost& host, CommandFactory make_commands, CommandRunnerMaker make_runner = {})
      : host_(host), make_commands_(std::move(make_commands)), make_runner_(std::move(make_runner)) {}

  // Runs the main window modally and answers false: there is nothing to do after it.
  bool InitInstance();

 private:
  ui::DialogHost& host_;
  CommandFactory make_commands_;
  CommandRunnerMaker make_runner_;
};

}  // namespace tolvarine
