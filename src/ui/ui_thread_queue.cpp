#include "ui/ui_thread_queue.h"

#include <utility>

namespace tolvarine::ui {

UiThreadQueue::UiThreadQueue(std::function<void()> wake)
    : wake_(std::move(wake)), ui_thread_(std::this_thread::get_id()) {}

void UiThreadQueue::Post(std::function<void()> call) {
  {
    const std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
  }
  posted_.notify_all();
  if (wake_) {
    wake_();
  }
}

void UiThreadQueue::Call(const std::function<void()>& call) {
  if (OnUiThread()) {
    call();
    return;
  }
  std::mutex mutex;
  std::condition_variable returned;
  bool done = false;
  Post([&] {
    call();
    // Notified under the lock: the waiting thread cannot return, and end these locals' lives, before the
    // notification is out.
    const std::lock_guard lock(mutex);
    done = true;
    returned.notify_one();
  });
  std::unique_lock lock(mutex);
  returned.wait(lock, [&] { return done; });
}

bool UiThreadQueue::RunOne() {
  std::function<void()> call;
  {
    const std::lock_guard lock(mutex_);
    if (calls_.empty()) {
      return false;
    }
    call = std::move(calls_.front());
    calls_.pop_front();
  }
  call();
  return true;
}

void UiThreadQueue::RunPosted() {
  while (RunOne()) {
  }
}

bool UiThreadQueue::WaitForPosted(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return posted_.wait_for(lock, timeout, [this] { return !calls_.empty(); });
}

}  // namespace tolvarine::ui
