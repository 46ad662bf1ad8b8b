#include "platform/serial_port.h"
#include "platform/web/side_task.h"
#include "trace/trace_reader.h"

namespace tolvarine {

// The page's reader: a second line of execution on the page's thread, reading while the capture dialog
// waits for the user. Stop cancels the read it waits in and waits for it to end.
class TraceReader::Run {
 public:
  bool Start(CaptureBlock& block) {
    Stop();
    block_ = &block;
    stop_requested_ = false;
    return task_.Start([this] {
      while (!stop_requested_ && ReadIntoFile(*block_)) {
      }
    });
  }

  void Stop() {
    if (block_ == nullptr) {
      return;
    }
    stop_requested_ = true;
    if (task_.Running()) {
      block_->port->CancelRead();
    }
    task_.Join();
    block_ = nullptr;
  }

  [[nodiscard]] bool Running() const { return task_.Running(); }

 private:
  platform::web::SideTask task_;
  CaptureBlock* block_ = nullptr;
  bool stop_requested_ = false;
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
