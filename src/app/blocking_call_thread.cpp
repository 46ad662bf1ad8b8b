#include "app/blocking_call_thread.h"

namespace tolvarine {

BlockingCallThread::BlockingCallThread() : thread_([this](const std::stop_token& stop) { Serve(stop); }) {}

BlockingCallThread::~BlockingCallThread() {
  thread_.request_stop();
  thread_.join();
}

void BlockingCallThread::Run(const std::function<void()>& call, const std::function<void()>& while_waiting,
                             std::chrono::milliseconds period) {
  std::unique_lock lock(mutex_);
  call_ = &call;
  done_ = false;
  call_posted_.notify_one();
  while (!call_done_.wait_for(lock, period, [this] { return done_; })) {
    lock.unlock();
    while_waiting();
    lock.lock();
  }
}

void BlockingCallThread::Serve(const std::stop_token& stop) {
  std::unique_lock lock(mutex_);
  while (call_posted_.wait(lock, stop, [this] { return call_ != nullptr; })) {
    const std::function<void()>* call = call_;
    lock.unlock();
    (*call)();
    lock.lock();
    call_ = nullptr;
    done_ = true;
    call_done_.notify_one();
  }
}

}  // namespace tolvarine
