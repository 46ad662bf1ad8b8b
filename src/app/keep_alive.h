#pragma once

#include <chrono>
#include <functional>
#include <thread>
#include <utility>

namespace tolvarine {

// Keeps the windows of the user-interface thread alive while a command holds that thread: the command's waits
// call TickIfDue() every few milliseconds, and once a period has passed since the last time it hands the
// windows' pending events to the dialog host. Waits on any other thread (the trace reader's) leave the
// windows alone: the host may only be called from its own thread.
class KeepAlive {
 public:
  // Well within the 100 ms after which a window feels stuck, and rare enough to cost nothing.
  static constexpr std::chrono::milliseconds kPeriod{20};
  // How often a wait looks at the time; a wait's slices are no longer than this.
  static constexpr std::chrono::milliseconds kPoll{5};

  // Made on the user-interface thread; `process_events` must not start a command of its own.
  explicit KeepAlive(std::function<void()> process_events, std::chrono::milliseconds period = kPeriod)
      : process_events_(std::move(process_events)), period_(period), ui_thread_(std::this_thread::get_id()) {}

  [[nodiscard]] bool OnUiThread() const { return std::this_thread::get_id() == ui_thread_; }

  void TickIfDue() {
    if (!OnUiThread() || ticking_) {
      return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now - last_tick_ < period_) {
      return;
    }
    ticking_ = true;
    process_events_();
    ticking_ = false;
    last_tick_ = std::chrono::steady_clock::now();
  }

 private:
  std::function<void()> process_events_;
  std::chrono::milliseconds period_;
  std::thread::id ui_thread_;
  std::chrono::steady_clock::time_point last_tick_;
  bool ticking_ = false;
};

}  // namespace tolvarine
