#include "trace/trace_reader.h"

#include <array>
#include <cstdint>
#include <span>
#include <system_error>

#include "platform/serial_port.h"
#include "trace/trace_file.h"

namespace tolvarine {

bool TraceReader::Start(CaptureBlock& block) {
  Stop();
  running_.store(true);
  try {
    thread_ = std::jthread([this, &block](const std::stop_token& stop) { Run(stop, block); });
  } catch (const std::system_error&) {
    running_.store(false);
    return false;
  }
  return true;
}

void TraceReader::Stop() {
  if (!thread_.joinable()) {
    return;
  }
  thread_.request_stop();
  thread_.join();
}

void TraceReader::Run(const std::stop_token& stop, CaptureBlock& block) {
  // Runs on the stopping thread: wakes the read in progress, or ends the next one at once. The flag itself
  // is tested between reads.
  const std::stop_callback wake_reader(stop, [&block] { block.port->CancelRead(); });
  std::array<std::uint8_t, kReadSize> buffer{};
  while (!stop.stop_requested()) {
    const platform::IoResult read = block.port->Read(buffer);
    // Bytes that came before a failure or a cancel are the box's output all the same.
    if (read.count > 0) {
      const std::span<const std::uint8_t> bytes(buffer.data(), read.count);
      block.count += static_cast<std::int64_t>(block.file->Append(bytes));
      if (block.tap != nullptr && *block.tap) {
        (*block.tap)(bytes);
      }
    }
    if (!read.ok) {
      break;
    }
  }
  running_.store(false);
}

}  // namespace tolvarine
