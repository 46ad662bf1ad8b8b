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

// The shared text files' protocol, the same on every system: each read, and each change from what was read to
// what is written, under the lock on "<file>.lock" (which stays), taken by the system's own lock; the file
// written whole or not at all (platform/whole_file.h).
class LockedTextFiles : public SharedTextFiles {
 public:
  // An exclusive lock on the lock file, made if need be, waited for; null when it could not be taken.
  using TakeLock = std::unique_ptr<HeldFileLock> (*)(const std::filesystem::path& lock_file);

  explicit LockedTextFiles(TakeLock take_lock) : take_lock_(take_lock) {}

  [[nodiscard]] std::string Read(const std::filesystem::path& file) const override;
  bool Update(const std::filesystem::path& file, const Change& change) const override;

 private:
  TakeLock take_lock_;
};

}  // namespace tolvarine::platform
