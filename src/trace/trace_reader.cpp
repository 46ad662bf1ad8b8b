#include "trace/trace_reader.h"

#include "platform/serial_port.h"

namespace tolvarine {

TraceReader::~TraceReader() {
  Stop();
}

bool TraceReader::Start(CaptureBlock& block) {
  Stop();
  if (!worker_) {
    worker_ = platform::MakeWorker();
  }
  block_ = &block;
  stop_requested_.store(false);
  // The flag is tested between reads; Stop wakes the read in progress.
  if (!worker_->Start([this, &block] {
        while (!stop_requested_.load() && ReadIntoFile(block)) {
        }
      })) {
    block_ = nullptr;
    return false;
  }
  return true;
}

void TraceReader::Stop() {
  if (block_ == nullptr) {
    return;
  }
  stop_requested_.store(true);
  if (worker_->Running()) {
    block_->port->CancelRead();
  }
  worker_->Join();
  block_ = nullptr;
}

bool TraceReader::Running() const {
  return worker_ && worker_->Running();
}

}  // namespace tolvarine
