#pragma once

namespace tolvarine {

// The main window's buttons of the commands that need a box: Update Firmware (1002), Setting (1014) and Debug
// Trace (1005). Only Check Device shows or hides them, always together.
class CommandButtons {
 public:
  virtual ~CommandButtons() = default;

  virtual void ShowCommandButtons(bool show) = 0;
};

}  // namespace tolvarine
