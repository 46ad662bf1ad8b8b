#include <array>
#include <cstdint>
#include <span>

#include "platform/serial_port.h"
#include "trace/trace_file.h"
#include "trace/trace_reader.h"

namespace tolvarine {

bool ReadIntoFile(CaptureBlock& block) {
  std::array<std::uint8_t, TraceReader::kReadSize> buffer{};
  const platform::IoResult read = block.port->Read(buffer);
  // Bytes that came before a failure or a cancel are the box's output all the same.
  if (read.count > 0) {
    const std::span<const std::uint8_t> bytes(buffer.data(), read.count);
    // Counted as the box's output whether or not the file could still take them; the file knows what it
    // holds.
    block.file->Append(bytes);
    block.count += static_cast<std::int64_t>(read.count);
    if (block.tap != nullptr && *block.tap) {
      (*block.tap)(bytes);
    }
  }
  return read.ok;
}

}  // namespace tolvarine
