#pragma once

#include <memory>

class QSocketNotifier;

namespace tolvarine::ui {

class UiThreadQueue;

// Wakes the user-interface thread's event loop, whichever loop turns (the main window's or a dialog's nested
// one), to run the queue's calls. The wake-up is a byte through a pipe that the loop watches: nothing made on
// the posting thread passes through Qt, whose own hand-overs between threads ThreadSanitizer cannot see.
class QtQueueWaker {
 public:
  // Made on the user-interface thread.
  explicit QtQueueWaker(UiThreadQueue& queue);
  ~QtQueueWaker();
  QtQueueWaker(const QtQueueWaker&) = delete;
  QtQueueWaker& operator=(const QtQueueWaker&) = delete;

  // Any thread.
  void Wake() const;

 private:
  void RunQueue() const;

  UiThreadQueue& queue_;
  int read_end_ = -1;
  int write_end_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace tolvarine::ui
