#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/shared_text_files.h"

namespace tolvarine::platform {

// Held while it lives.
class HeldFileLock {
 public:
  virtual ~HeldFileLock() = default;
};

// What a system lends the locked-file protocol: a lock every program takes, a whole read, and a replacement
// that leaves the old file or the new one, never half of one.
struct FileLockPrimitives {
  // An exclusive lock on the lock file, made if need be, waited for; null when it could not be taken.
  std::unique_ptr<HeldFileLock> (*lock)(const std::filesystem::path& lock_file);
  // The file's text; empty when there is no file or it cannot be read.
  std::string (*read_whole)(const std::filesystem::path& file);
  // Writes the text beside the file, flushes it to the disk and moves it over the file.
  bool (*replace)(const std::filesystem::path& file, const std::string& text);
  // True when the file is gone, also when it was not there.
  bool (*remove)(const std::filesystem::path& file);
};

// The shared text files' protocol, the same on every system: each read, and each change from what was read to
// what is written, under the lock on "<file>.lock" (which stays).
class LockedTextFiles : public SharedTextFiles {
 public:
  explicit LockedTextFiles(FileLockPrimitives primitives) : primitives_(primitives) {}

  [[nodiscard]] std::string Read(const std::filesystem::path& file) const override;
  bool Update(const std::filesystem::path& file, const Change& change) const override;

 private:
  FileLockPrimitives primitives_;
};

}  // namespace tolvarine::platform
