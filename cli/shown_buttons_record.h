#pragma once

#include "device/command_buttons.h"

namespace tolvarine::cli {

// The command buttons of a window the command line does not have: it only remembers whether Check Device
// would show them.
class ShownButtonsRecord final : public CommandButtons {
 public:
  void ShowCommandButtons(bool show) override { shown_ = show; }
  [[nodiscard]] bool Shown() const { return shown_; }

 private:
  bool shown_ = false;
};

}  // namespace tolvarine::cli
