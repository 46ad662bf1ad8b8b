#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

namespace tolvarine::ui {

// The calls other threads (the command thread) hand to the user-interface thread, run there one by one in
// the order they came. Each host owns one and wakes its own event loop when a call arrives; the calls' own
// locks order what they touch, so a call sees everything its poster did before posting it. The queue's state
// is its implementation's: the desktop's guards it for two threads, the web page's runs on the page's one.
class UiThreadQueue {
 public:
  // Made on the user-interface thread. `wake` is called on the posting thread after every post, to have the
  // host's event loop run RunPosted soon; it may be empty for a host that waits with WaitForPosted.
  explicit UiThreadQueue(std::function<void()> wake = {});
  ~UiThreadQueue();
  UiThreadQueue(const UiThreadQueue&) = delete;
  UiThreadQueue& operator=(const UiThreadQueue&) = delete;

  [[nodiscard]] bool IsOnUiThread() const;

  // Any thread; the call runs later on the user-interface thread, after every call posted before it.
  void Post(std::function<void()> call);
  // Runs `call` at once when called on the user-interface thread; from another thread, posts it.
  void RunHereOrPost(std::function<void()> call) {
    if (IsOnUiThread()) {
      call();
    } else {
      Post(std::move(call));
    }
  }
  // Runs `call` on the user-interface thread and returns once it has returned; what it wrote is then the
  // caller's to read. Called there, it runs at once.
  void Call(const std::function<void()>& call);

  // User-interface thread: runs the oldest posted call; false when none was waiting. A call may run a modal
  // loop that runs further calls meanwhile.
  bool RunOne();
  // User-interface thread: runs the posted calls until none is left.
  void RunPosted();
  // Waits until a call is waiting or `timeout` has passed; true when one is waiting.
  bool WaitForPosted(std::chrono::milliseconds timeout);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tolvarine::ui
