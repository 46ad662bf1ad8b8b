#include <deque>
#include <utility>

#include "ui/ui_thread_queue.h"

// The web page has one thread: the commands run on it, their waits suspending while the page goes on, so
// whoever asks is on the user-interface thread and a call runs at once.
namespace tolvarine::ui {

struct UiThreadQueue::State {
  std::function<void()> wake;
  std::deque<std::function<void()>> calls;
};

UiThreadQueue::UiThreadQueue(std::function<void()> wake) : state_(std::make_unique<State>()) {
  state_->wake = std::move(wake);
}

UiThreadQueue::~UiThreadQueue() = default;

bool UiThreadQueue::IsOnUiThread() const {
  return true;
}

void UiThreadQueue::Post(std::function<void()> call) {
  state_->calls.push_back(std::move(call));
  if (state_->wake) {
    state_->wake();
  }
}

void UiThreadQueue::Call(const std::function<void()>& call) {
  call();
}

bool UiThreadQueue::RunOne() {
  if (state_->calls.empty()) {
    return false;
  }
  std::function<void()> call = std::move(state_->calls.front());
  state_->calls.pop_front();
  call();
  return true;
}

void UiThreadQueue::RunPosted() {
  while (RunOne()) {
  }
}

bool UiThreadQueue::WaitForPosted(std::chrono::milliseconds /*timeout*/) {
  return !state_->calls.empty();
}

}  // namespace tolvarine::ui
