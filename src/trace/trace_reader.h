#pragma once

#include <cstddef>
#include <memory>

#include "trace/capture_block.h"

namespace tolvarine {

// The capture's reader: reads the block's port up to 256 bytes at a time, back to back, and appends whatever
// came to the block's file, adding to its count, until a read fails (the box unplugged, say) or the capture
// stops. It reports nothing; an ended reader simply leaves the file as it was.
//
// On a desktop it is a thread of its own; in the browser, where the module has one thread, it is a second
// line of execution that runs while the other waits (the build chooses the form). Start and Stop belong to
// one thread (the user-interface thread). Stop wakes a read in progress through the port's CancelRead, so the
// reader ends at once rather than at the end of its read.
class TraceReader {
 public:
  static constexpr std::size_t kReadSize = 256;

  TraceReader();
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
  class Run;  // the form the build chose
  std::unique_ptr<Run> run_;
};

// One read of the block's port and what comes of it: the bytes appended to the file, counted and tapped.
// Answers whether the read succeeded, so the reader goes on.
bool ReadIntoFile(CaptureBlock& block);

}  // namespace tolvarine
