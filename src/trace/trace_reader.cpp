#include "trace/trace_reader.h"

#include "platform/serial_port.h"

namespace tolvarine {

TraceReader::~TraceReader() {
  Stop();
}

bool TraceReader::Start(CaptureBlock& block) {
  Stop();
  if (!line_) {
    line_ = platform::MakeLineOfExecution();
  }
  block_ = &block;
  stop_requested_.store(false);
  // The flag is tested between reads; Stop wakes the read in progress.
  if (!line_->Start([this, &block] {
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
  if (line_->Running()) {
    block_->port->CancelRead();
  }
  line_->Join();
  block_ = nullptr;
}

bool TraceReader::Running() const {
  return line_ && line_->Running();
}

}  // namespace tolvarine
