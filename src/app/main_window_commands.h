#pragma once

namespace tolvarine {

// The main window's four commands, one per button. Each runs to its end on the thread the main window gives
// it (the command thread in the desktop program) and reports in the main window's message log.
class MainWindowCommands {
 public:
  virtual ~MainWindowCommands() = default;

  virtual void OnCheckDevice() = 0;
  virtual void OnUpdateFirmware() = 0;
  virtual void OnSetting() = 0;
  virtual void OnDebugTrace() = 0;
};

}  // namespace tolvarine
