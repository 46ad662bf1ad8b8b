#include "app/command_thread.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <utility>

namespace tolvarine {

struct CommandThread::Worker {
  explicit Worker(ui::UiThreadQueue& queue)
      : ui_queue(queue), thread([this](const std::stop_token& stop) { Serve(stop); }) {}

  void Serve(const std::stop_token& stop) {
    std::unique_lock lock(mutex);
    while (started.wait(lock, stop, [this] { return command != nullptr; })) {
      std::function<void()> next = std::exchange(command, nullptr);
      std::function<void()> then = std::exchange(finished, nullptr);
      lock.unlock();
      next();
      ui_queue.Post(std::move(then));
      lock.lock();
    }
  }

  ui::UiThreadQueue& ui_queue;
  std::mutex mutex;
  std::condition_variable_any started;
  std::function<void()> command;   // guarded by mutex
  std::function<void()> finished;  // guarded by mutex
  std::jthread thread;             // last: starts once the rest is ready
};

CommandThread::CommandThread(ui::UiThreadQueue& ui_queue) : worker_(std::make_unique<Worker>(ui_queue)) {}

CommandThread::~CommandThread() {
  worker_->thread.request_stop();
  worker_->thread.join();
}

void CommandThread::Start(std::function<void()> command, std::function<void()> finished) {
  {
    const std::lock_guard lock(worker_->mutex);
    worker_->command = std::move(command);
    worker_->finished = std::move(finished);
  }
  worker_->started.notify_one();
}

std::unique_ptr<CommandRunner> MakeCommandThread(ui::UiThreadQueue& ui_queue) {
  return std::make_unique<CommandThread>(ui_queue);
}

}  // namespace tolvarine
