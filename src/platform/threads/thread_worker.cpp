#include <atomic>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/worker.h"

namespace tolvarine::platform {
namespace {

// The desktop's worker: a thread of its own.
class ThreadWorker final : public Worker {
 public:
  ~ThreadWorker() override { Join(); }

  bool Start(std::function<void()> body) override {
    if (Running()) {
      return false;
    }
    Join();
    running_.store(true);
    try {
      thread_ = std::thread([this, body = std::move(body)] {
        body();
        running_.store(false);
      });
    } catch (const std::system_error&) {
      running_.store(false);
      return false;
    }
    return true;
  }

  void Join() override {
    if (thread_.joinable()) {
      thread_.join();
    }
  }

  [[nodiscard]] bool Running() const override { return running_.load(); }

 private:
  std::atomic<bool> running_{false};
  std::thread thread_;
};

}  // namespace

std::unique_ptr<Worker> MakeWorker() {
  return std::make_unique<ThreadWorker>();
}

}  // namespace tolvarine::platform
