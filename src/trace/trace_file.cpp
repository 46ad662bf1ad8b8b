#include "trace/trace_file.h"

namespace tolvarine {

bool TraceFile::Create(const std::filesystem::path& path) {
  Close();
  // Binary: a line feed the box sends must not grow a carriage return on its way to the disk.
  return buffer_.open(path.c_str(), std::ios::out | std::ios::binary | std::ios::trunc) != nullptr;
}

void TraceFile::WriteBanner() {
  if (IsOpen()) {
    buffer_.sputn(kBanner.data(), static_cast<std::streamsize>(kBanner.size()));
  }
}

std::size_t TraceFile::Append(std::span<const std::uint8_t> bytes) {
  if (!IsOpen() || bytes.empty()) {
    return 0;
  }
  const std::streamsize taken =
      buffer_.sputn(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return taken > 0 ? static_cast<std::size_t>(taken) : 0;
}

void TraceFile::Close() {
  buffer_.close();
}

}  // namespace tolvarine
