#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace tolvarine {

namespace platform {
class SerialPort;
}
class TraceFile;

// Handed each run of the box's bytes as the reader appends it to the file, on the reader thread: a live view
// of the capture.
using CaptureTap = std::function<void(std::span<const std::uint8_t> bytes)>;

// What the capture dialog shares with its reader thread. No lock guards it; the order of the steps does:
// port and file are set before the thread starts and stay as they are while it runs, the reader alone
// touches the file and the count meanwhile, and the dialog reads the count and closes the file only after
// the thread has ended.
struct CaptureBlock {
  platform::SerialPort* port = nullptr;
  // Null until the file is ready and the thread is about to start.
  TraceFile* file = nullptr;
  // Bytes the reader received and handed to the file, the banner not counted (the file tells how many of
  // them it took). 64 bits: a capture left running for days
  // at the line's full rate passes 2^31 bytes.
  std::int64_t count = 0;
  // Set before the thread starts, like the port; null or empty: nobody watches.
  const CaptureTap* tap = nullptr;
};

}  // namespace tolvarine
