#include "trace/trace_file.h"

#include "platform/native_file.h"

namespace tolvarine {

bool TraceFile::Create(const std::filesystem::path& path) {
  Close();
  // Binary: a line feed the box sends must not grow a carriage return on its way to the disk. Opened by the
  // path's own form (UTF-16 on Windows), so that any name the system takes will do.
  stream_ = platform::CreateBinaryFile(path);
  return stream_ != nullptr;
}

void TraceFile::WriteBanner() {
  if (stream_ != nullptr) {
    std::fwrite(kBanner.data(), 1, kBanner.size(), stream_);
  }
}

std::size_t TraceFile::Append(std::span<const std::uint8_t> bytes) {
  if (stream_ == nullptr || bytes.empty()) {
    return 0;
  }
  return std::fwrite(bytes.data(), 1, bytes.size(), stream_);
}

void TraceFile::Close() {
  if (stream_ != nullptr) {
    std::fclose(stream_);
    stream_ = nullptr;
  }
}

}  // namespace tolvarine
