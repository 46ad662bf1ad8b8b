#include <utility>

#include "app/command_thread.h"

// The web page has one thread, and a command's waits suspend while the page goes on: a command runs where it
// is started, and what it posts runs in order after it.
namespace tolvarine {

struct CommandThread::Worker {
  ui::UiThreadQueue& ui_queue;
};

CommandThread::CommandThread(ui::UiThreadQueue& ui_queue) : worker_(std::make_unique<Worker>(ui_queue)) {}

CommandThread::~CommandThread() = default;

void CommandThread::Start(std::function<void()> command, std::function<void()> finished) {
  command();
  worker_->ui_queue.Post(std::move(finished));
  worker_->ui_queue.RunPosted();
}

}  // namespace tolvarine
