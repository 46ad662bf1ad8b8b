#pragma once

namespace tolvarine {

// The main window's commands, one per button. A new command is one enumerator here and one row of the main
// window's button table (app/main_window.cpp), in the same order.
enum class MainCommand {
  CheckDevice,
  UpdateFirmware,
  Setting,
  DebugTrace,
};

// What runs the main window's commands. Each runs to its end on the thread the main window gives it (the
// command thread in the desktop program) and reports in the main window's message log. A decorator hands on
// the commands it leaves as they are and adds to the few it changes.
class MainWindowCommands {
 public:
  virtual ~MainWindowCommands() = default;

  virtual void Run(MainCommand command) = 0;
};

}  // namespace tolvarine
