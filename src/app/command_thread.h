#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

#include "ui/ui_thread_queue.h"

namespace tolvarine {

// The thread the desktop program's commands run on, one command at a time, so that the box's timing never
// waits on the windows: a user holding the title bar or a menu open stops the user-interface thread, not the
// wire. What a command shows reaches the windows through the user-interface thread's queue.
class CommandThread {
 public:
  explicit CommandThread(ui::UiThreadQueue& ui_queue);
  // Waits for the running command to end.
  ~CommandThread();
  CommandThread(const CommandThread&) = delete;
  CommandThread& operator=(const CommandThread&) = delete;

  // Runs `command` on the thread, then `finished` on the user-interface thread, after everything the command
  // posted there. The next command starts only once `finished` has run.
  void Start(std::function<void()> command, std::function<void()> finished);

 private:
  void Serve(const std::stop_token& stop);

  ui::UiThreadQueue& ui_queue_;
  std::mutex mutex_;
  std::condition_variable_any started_;
  std::function<void()> command_;   // guarded by mutex_
  std::function<void()> finished_;  // guarded by mutex_
  std::jthread thread_;             // last: starts once the rest is ready
};

}  // namespace tolvarine
