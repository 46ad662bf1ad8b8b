#include "trace/trace_reader.h"

#include <atomic>
#include <stop_token>
#include <system_error>
#include <thread>

#include "platform/serial_port.h"

namespace tolvarine {

// The desktop's reader: a thread of its own.
class TraceReader::Run {
 public:
  bool Start(CaptureBlock& block) {
    Stop();
    running_.store(true);
    try {
      thread_ = std::jthread([this, &block](const std::stop_token& stop) { Read(stop, block); });
    } catch (const std::system_error&) {
      running_.store(false);
      return false;
    }
    return true;
  }

  void Stop() {
    if (!thread_.joinable()) {
      return;
    }
    thread_.request_stop();
    thread_.join();
  }

  [[nodiscard]] bool Running() const { return running_.load(); }

 private:
  void Read(const std::stop_token& stop, CaptureBlock& block) {
    // Runs on the stopping thread: wakes the read in progress, or ends the next one at once. The flag itself
    // is tested between reads.
    const std::stop_callback wake_reader(stop, [&block] { block.port->CancelRead(); });
    while (!stop.stop_requested() && ReadIntoFile(block)) {
    }
    running_.store(false);
  }

  std::atomic<bool> running_{false};
  std::jthread thread_;
};

TraceReader::TraceReader() : run_(std::make_unique<Run>()) {}
TraceReader::~TraceReader() {
  Stop();
}
bool TraceReader::Start(CaptureBlock& block) {
  return run_->Start(block);
}
void TraceReader::Stop() {
  run_->Stop();
}
bool TraceReader::Running() const {
  return run_->Running();
}

}  // namespace tolvarine
