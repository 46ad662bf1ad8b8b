#include "ui/ui_thread_queue.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace tolvarine::ui {

struct UiThreadQueue::State {
  std::function<void()> wake;
  std::thread::id ui_thread = std::this_thread::get_id();
  std::mutex mutex;
  std::condition_variable posted;
  std::deque<std::function<void()>> calls;  // guarded by mutex
};

UiThreadQueue::UiThreadQueue(std::function<void()> wake) : state_(std::make_unique<State>()) {
  state_->wake = std::move(wake);
}

UiThreadQueue::~UiThreadQueue() = default;

bool UiThreadQueue::IsOnUiThread() const {
  return std::this_thread::get_id() == state_->ui_thread;
}

void UiThreadQueue::Post(std::function<void()> call) {
  {
    const std::lock_guard lock(state_->mutex);
    state_->calls.push_back(std::move(call));
  }
  state_->posted.notify_all();
  if (state_->wake) {
    state_->wake();
  }
}

void UiThreadQueue::Call(const std::function<void()>& call) {
  if (IsOnUiThread()) {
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
    const std::lock_guard lock(state_->mutex);
    if (state_->calls.empty()) {
      return false;
    }
    call = std::move(state_->calls.front());
    state_->calls.pop_front();
  }
  call();
  return true;
}

void UiThreadQueue::RunPosted() {
  while (RunOne()) {
  }
}

bool UiThreadQueue::WaitForPosted(std::chrono::milliseconds timeout) {
  std::unique_lock lock(state_->mutex);
  return state_->posted.wait_for(lock, timeout, [this] { return !state_->calls.empty(); });
}

}  // namespace tolvarine::ui
