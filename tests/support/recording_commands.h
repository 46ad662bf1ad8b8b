#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "app/main_window_commands.h"

namespace tolvarine::test_support {

// The main window's commands as a test sees them: each run is noted, in order, and does what the test puts
// in `during` (nothing, unless it does), while the window holds it as a running command.
class RecordingCommands : public MainWindowCommands {
 public:
  RecordingCommands() = default;
  explicit RecordingCommands(std::function<void(MainCommand)> during) : during_(std::move(during)) {}

  void Run(MainCommand command) override {
    runs_.push_back(command);
    if (during_) {
      during_(command);
    }
  }

  [[nodiscard]] const std::vector<MainCommand>& Runs() const { return runs_; }

 private:
  std::function<void(MainCommand)> during_;
  std::vector<MainCommand> runs_;
};

}  // namespace tolvarine::test_support
