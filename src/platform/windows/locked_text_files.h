#pragma once

#include "platform/shared_text_files.h"

namespace tolvarine::platform::windows {

// Shared text files locked with LockFileEx on "<file>.lock"; a change goes through a file named after this
// process and a count beside the file, flushed (FlushFileBuffers) and moved over the file with
// MOVEFILE_REPLACE_EXISTING and MOVEFILE_WRITE_THROUGH. Every handle shares reading, writing and deletion,
// so that the move is not refused for a reader that still holds the old file.
class LockedTextFiles final : public SharedTextFiles {
 public:
  [[nodiscard]] std::string Read(const std::filesystem::path& file) const override;
  bool Update(const std::filesystem::path& file, const Change& change) const override;
};

}  // namespace tolvarine::platform::windows
