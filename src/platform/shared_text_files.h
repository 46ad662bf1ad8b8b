#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace tolvarine::platform {

// Small text files that several programs change at once (the desktop program and the command line keep a
// box's address in the same one, and several updates may run side by side). Every read, and every change
// from what was read to what is written, holds an exclusive lock that every user of the file takes (on a
// lock file beside it, which stays); a change is written to a file of a name no other writer uses, flushed
// to the disk and renamed over the file, so that a cut leaves the old text or the new, never half of one.
class SharedTextFiles {
 public:
  // What a change makes of the file's text: the new text (empty removes the file), or nullopt to leave it.
  using Change = std::function<std::optional<std::string>(const std::string& text)>;

  virtual ~SharedTextFiles() = default;

  // The file's text; empty when there is no file or it cannot be read.
  [[nodiscard]] virtual std::string Read(const std::filesystem::path& file) const = 0;
  // Runs `change` on the file's text (empty when there is none) under the lock, creating the file's folder
  // if need be. False when the lock or the write failed: the file is then as it was.
  virtual bool Update(const std::filesystem::path& file, const Change& change) const = 0;
};

}  // namespace tolvarine::platform
