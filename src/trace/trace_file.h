#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace tolvarine {

// The trace file: created anew by every capture (in the current directory unless told another path), a
// banner and then the box's bytes exactly as they came. Writes go through the stream's buffer; the data reach
// the disk when it fills and when the file is closed, never flushed per read.
class TraceFile {
 public:
  static constexpr const char* kName = "Tolvarine.trace";
  // Two blanks after the arrow, two line feeds and no carriage return.
  static constexpr std::string_view kBanner = "===>  Tolvarine Version 4 Log Capture Utility.\n\n";
  static_assert(kBanner.size() == 48);

  TraceFile() = default;
  ~TraceFile() { Close(); }
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;

  // Creates the file for binary writing, truncating one that exists. False when it cannot be created.
  bool Create(const std::filesystem::path& path = kName);
  [[nodiscard]] bool IsOpen() const { return stream_ != nullptr; }
  void WriteBanner();
  // Appends the bytes unchanged; answers how many the stream took.
  std::size_t Append(std::span<const std::uint8_t> bytes);
  // Harmless when the file is not open.
  void Close();

 private:
  std::FILE* stream_ = nullptr;
};

}  // namespace tolvarine
