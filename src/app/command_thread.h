#pragma once

#include <functional>
#include <memory>

#include "app/command_runner.h"
#include "ui/ui_thread_queue.h"

namespace tolvarine {

// The thread the desktop program's commands run on, one command at a time, so that the box's timing never
// waits on the windows: a user holding the title bar or a menu open stops the user-interface thread, not the
// wire. What a command shows reaches the windows through the user-interface thread's queue.
class CommandThread final : public CommandRunner {
 public:
  explicit CommandThread(ui::UiThreadQueue& ui_queue);
  // Waits for the running command to end.
  ~CommandThread() override;
  CommandThread(const CommandThread&) = delete;
  CommandThread& operator=(const CommandThread&) = delete;

  // Runs `command` on the thread, then `finished` on the user-interface thread, after everything the command
  // posted there. The next command starts only once `finished` has run.
  void Start(std::function<void()> command, std::function<void()> finished) override;

 private:
  // The thread and what it shares with the user-interface thread.
  struct Worker;
  std::unique_ptr<Worker> worker_;
};

// For UtilityApplication: the desktop program's commands on a command thread.
std::unique_ptr<CommandRunner> MakeCommandThread(ui::UiThreadQueue& ui_queue);

}  // namespace tolvarine
