#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

#include "platform/worker.h"
#include "trace/capture_block.h"

namespace tolvarine {

// The capture's reader: reads the block's port up to 256 bytes at a time, back to back, and appends whatever
// came to the block's file, adding to its count, until a read fails (the box unplugged, say) or the capture
// stops. It reports nothing; an ended reader simply leaves the file as it was.
//
// It reads on a worker of its own (platform/worker.h): a thread on a desktop, a fiber that runs while the
// other flow waits in the browser, whose module has one thread. Start and Stop belong to
// one thread (the user-interface thread). Stop wakes a read in progress through the port's CancelRead, so the
// reader ends at once rather than at the end of its read.
class TraceReader {
 public:
  static constexpr std::size_t kReadSize = 256;

  TraceReader() = default;
  ~TraceReader();
  TraceReader(const TraceReader&) = delete;
  TraceReader& operator=(const TraceReader&) = delete;

  // Starts reading on a block whose port and file are set; the block must stay put until Stop. False when
  // the reader could not be started.
  bool Start(CaptureBlock& block);
  // Makes the reader finish and waits until it has ended; the block is then the caller's alone. Nothing
  // happens when none runs. A cancel the reader did not need may stay pending on the port: its next read
  // ends at once.
  void Stop();
  // Whether the reader is still reading (it may end on its own at any moment).
  [[nodiscard]] bool Running() const;

 private:
  // Made at the first Start, so that a dialog that never captures starts nothing.
  std::unique_ptr<platform::Worker> worker_;
  CaptureBlock* block_ = nullptr;  // while a reader may run
  std::atomic<bool> stop_requested_{false};
};

// One read of the block's port and what comes of it: the bytes appended to the file, counted and tapped.
// Answers whether the read succeeded, so the reader goes on.
bool ReadIntoFile(CaptureBlock& block);

}  // namespace tolvarine
