#pragma once

#include <atomic>
#include <cstddef>
#include <stop_token>
#include <thread>

#include "trace/capture_block.h"

namespace tolvarine {

// The capture's reader thread: reads the block's port up to 256 bytes at a time, back to back, and appends
// whatever came to the block's file, adding to its count, until a read fails (the box unplugged, say) or
// the capture stops. It reports nothing; an ended reader simply leaves the file as it was.
//
// Start and Stop belong to one thread (the user-interface thread). Stop wakes a read in progress through the
// port's CancelRead, so the thread ends at once rather than at the end of its read.
class TraceReader {
 public:
  static constexpr std::size_t kReadSize = 256;

  TraceReader() = default;
  ~TraceReader() { Stop(); }
  TraceReader(const TraceReader&) = delete;
  TraceReader& operator=(const TraceReader&) = delete;

  // Starts the thread on a block whose port and file are set; the block must stay put until Stop. False
  // when no thread could be started.
  bool Start(CaptureBlock& block);
  // Makes the thread finish and waits until it has ended; the block is then the caller's alone. Nothing
  // happens when no thread runs. A cancel the thread did not need may stay pending on the port: its next
  // read ends at once.
  void Stop();
  // Whether the thread is still reading (it may end on its own at any moment).
  [[nodiscard]] bool Running() const { return running_.load(); }

 private:
  void Run(const std::stop_token& stop, CaptureBlock& block);

  std::atomic<bool> running_{false};
  std::jthread thread_;
};

}  // namespace tolvarine
