#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tolvarine {

// The trace file: created anew by every capture (in the current directory unless told another path), a
// banner and then the box's bytes exactly as they came. Writes go through a buffer; the data reach the disk
// when it fills and when the file is closed, never flushed per read. The file counts what the system took
// of each write, so that a full disk or an I/O error is known with the bytes that did reach the file; from
// the first failed write on nothing more is written, so the file holds a whole beginning of the capture
// rather than one with gaps in it.
class TraceFile {
 public:
  static constexpr const char* kName = "Tolvarine.trace";
  // Two blanks after the arrow, two line feeds and no carriage return.
  static constexpr std::string_view kBanner = "===>  Tolvarine Version 4 Log Capture Utility.\n\n";
  static_assert(kBanner.size() == 48);
  static constexpr std::size_t kBufferSize = 4096;

  TraceFile() = default;
  ~TraceFile() { Close(); }
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;

  // Creates the file for binary writing, truncating one that exists. False when it cannot be created;
  // CreateError() then says why.
  bool Create(const std::filesystem::path& path = kName);
  [[nodiscard]] bool IsOpen() const { return stream_ != nullptr; }
  [[nodiscard]] const std::error_code& CreateError() const { return create_error_; }
  void WriteBanner();
  // Appends the bytes unchanged (or drops them after a failed write).
  void Append(std::span<const std::uint8_t> bytes);
  // Writes what is buffered and closes the file; harmless when the file is not open.
  void Close();

  // The box's bytes that reached the file (the banner not counted), and the failure that stopped the writes
  // (none when every byte did). Final once the file is closed.
  [[nodiscard]] std::int64_t BytesInFile() const;
  [[nodiscard]] const std::error_code& WriteError() const { return write_error_; }

 private:
  void Put(std::span<const std::uint8_t> bytes);
  void WriteBuffer();

  std::FILE* stream_ = nullptr;
  std::vector<std::uint8_t> buffer_;
  std::int64_t reached_ = 0;  // every byte the system took, the banner's too
  std::error_code create_error_;
  std::error_code write_error_;
};

}  // namespace tolvarine
