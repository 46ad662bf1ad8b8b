#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace tolvarine::platform {

// Why a whole file could not be read or written. The system's own words come beside it where it gave any.
enum class FileProblem {
  None,
  Missing,          // no such file, or a folder on its path is missing
  Folder,           // the name is a folder's
  NotARegularFile,  // a FIFO, a device, a socket: nothing a program keeps its data in
  TooLarge,         // larger than the reader takes
  NoPermission,
  Failed,  // any other failure of the system's (a full disk, an I/O error)
};

struct WholeFileRead {
  std::string text;  // the file's bytes; empty unless problem is None
  FileProblem problem = FileProblem::None;
  std::string system_message;  // the system's words for a failure it reported; empty otherwise
};

struct WholeFileWrite {
  FileProblem problem = FileProblem::None;
  std::string system_message;

  [[nodiscard]] bool Ok() const { return problem == FileProblem::None; }
};

// Reads a regular file whole, at most `max_bytes` of it. Never waits on what is not a file: a FIFO without a
// writer or a device is refused, not opened for reading.
WholeFileRead ReadWholeFile(const std::filesystem::path& path, std::size_t max_bytes);

// Writes `text` as the whole file, so that the file holds the old text or the new one, never part of either:
// into a new file beside it, flushed to the disk, which then takes the file's name (the old file's
// permissions kept). A failure leaves the old file as it was and nothing beside it. A name that is a FIFO or
// a device (/dev/stdout) is written to as it is; a folder is refused.
WholeFileWrite ReplaceWholeFile(const std::filesystem::path& path, std::string_view text);

}  // namespace tolvarine::platform
