#include "trace/trace_file.h"

#include <algorithm>
#include <cerrno>

#include "platform/native_file.h"

namespace tolvarine {
namespace {

// The system's reason for the last failure, or a generic one where it left none.
std::error_code LastError(std::errc otherwise) {
  const int error = errno;
  return error != 0 ? std::error_code(error, std::generic_category()) : std::make_error_code(otherwise);
}

}  // namespace

bool TraceFile::Create(const std::filesystem::path& path) {
  Close();
  reached_ = 0;
  write_error_.clear();
  create_error_.clear();
  errno = 0;
  // Binary: a line feed the box sends must not grow a carriage return on its way to the disk. Opened by the
  // path's own form (UTF-16 on Windows), so that any name the system takes will do.
  stream_ = platform::CreateBinaryFile(path);
  if (stream_ == nullptr) {
    create_error_ = LastError(std::errc::io_error);
    return false;
  }
  // The buffering is this object's: each write to the system is then one whose taken count is known.
  std::setvbuf(stream_, nullptr, _IONBF, 0);
  buffer_.reserve(kBufferSize);
  return true;
}

void TraceFile::WriteBanner() {
  Put(std::span(reinterpret_cast<const std::uint8_t*>(kBanner.data()), kBanner.size()));
}

void TraceFile::Append(std::span<const std::uint8_t> bytes) {
  Put(bytes);
}

void TraceFile::Put(std::span<const std::uint8_t> bytes) {
  while (stream_ != nullptr && !write_error_ && !bytes.empty()) {
    const std::size_t room = kBufferSize - buffer_.size();
    const std::size_t taken = std::min(room, bytes.size());
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(taken));
    bytes = bytes.subspan(taken);
    if (buffer_.size() == kBufferSize) {
      WriteBuffer();
    }
  }
}

void TraceFile::WriteBuffer() {
  if (buffer_.empty() || write_error_) {
    buffer_.clear();
    return;
  }
  errno = 0;
  const std::size_t written = std::fwrite(buffer_.data(), 1, buffer_.size(), stream_);
  reached_ += static_cast<std::int64_t>(written);
  if (written != buffer_.size()) {
    write_error_ = LastError(std::errc::no_space_on_device);
  }
  buffer_.clear();
}

void TraceFile::Close() {
  if (stream_ == nullptr) {
    return;
  }
  WriteBuffer();
  errno = 0;
  if (std::fclose(stream_) != 0 && !write_error_) {
    write_error_ = LastError(std::errc::io_error);
  }
  stream_ = nullptr;
}

std::int64_t TraceFile::BytesInFile() const {
  return std::max<std::int64_t>(0, reached_ - static_cast<std::int64_t>(kBanner.size()));
}

}  // namespace tolvarine
