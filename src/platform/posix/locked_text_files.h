#pragma once

#include "platform/shared_text_files.h"

namespace tolvarine::platform::posix {

// Shared text files locked with flock(2) on "<file>.lock"; a change goes through a mkstemp(3) file beside
// the file, fsync(2)ed before the rename and the folder after it.
class LockedTextFiles final : public SharedTextFiles {
 public:
  [[nodiscard]] std::string Read(const std::filesystem::path& file) const override;
  bool Update(const std::filesystem::path& file, const Change& change) const override;
};

}  // namespace tolvarine::platform::posix
