#include "app/command_thread.h"

#include <utility>

namespace tolvarine {

CommandThread::CommandThread(ui::UiThreadQueue& ui_queue)
    : ui_queue_(ui_queue), thread_([this](const std::stop_token& stop) { Serve(stop); }) {}

CommandThread::~CommandThread() {
  thread_.request_stop();
  thread_.join();
}

void CommandThread::Start(std::function<void()> command, std::function<void()> finished) {
  {
    const std::lock_guard lock(mutex_);
    command_ = std::move(command);
    finished_ = std::move(finished);
  }
  started_.notify_one();
}

void CommandThread::Serve(const std::stop_token& stop) {
  std::unique_lock lock(mutex_);
  while (started_.wait(lock, stop, [this] { return command_ != nullptr; })) {
    std::function<void()> command = std::exchange(command_, nullptr);
    std::function<void()> finished = std::exchange(finished_, nullptr);
    lock.unlock();
    command();
    ui_queue_.Post(std::move(finished));
    lock.lock();
  }
}

}  // namespace tolvarine
