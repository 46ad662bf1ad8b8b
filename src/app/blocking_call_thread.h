#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

namespace tolvarine {

// A thread that makes one blocking call at a time for another thread, which meanwhile does something useful
// every so often (keeps its windows alive) instead of blocking. The caller waits for the call to end, so the
// call may use the caller's objects as if it ran on the caller's thread.
class BlockingCallThread {
 public:
  BlockingCallThread();
  ~BlockingCallThread();
  BlockingCallThread(const BlockingCallThread&) = delete;
  BlockingCallThread& operator=(const BlockingCallThread&) = delete;

  // Runs `call` on the thread and returns once it has returned, calling `while_waiting` on the calling thread
  // each time `period` passes meanwhile. Not reentrant: `while_waiting` must not call Run.
  void Run(const std::function<void()>& call, const std::function<void()>& while_waiting,
           std::chrono::milliseconds period);

 private:
  void Serve(const std::stop_token& stop);

  std::mutex mutex_;
  std::condition_variable_any call_posted_;
  std::condition_variable call_done_;
  const std::function<void()>* call_ = nullptr;  // guarded by mutex_
  bool done_ = false;                            // guarded by mutex_
  std::jthread thread_;                          // last: starts once the rest is ready
};

}  // namespace tolvarine
