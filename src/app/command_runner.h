#pragma once

#include <functional>
#include <memory>

#include "ui/ui_thread_queue.h"

namespace tolvarine {

// Where the main window's commands run when not on the user-interface thread: the desktop program's command
// thread (app/command_thread.h). The page has none: its commands run on its one thread, their waits
// suspending while the page goes on.
class CommandRunner {
 public:
  virtual ~CommandRunner() = default;

  // Runs `command`, then `finished` on the user-interface thread, after everything the command posted there.
  // The next command starts only once `finished` has run.
  virtual void Start(std::function<void()> command, std::function<void()> finished) = 0;
};

// Makes the runner for a program whose user-interface thread runs `ui_queue`.
using CommandRunnerMaker = std::function<std::unique_ptr<CommandRunner>(ui::UiThreadQueue& ui_queue)>;

}  // namespace tolvarine
