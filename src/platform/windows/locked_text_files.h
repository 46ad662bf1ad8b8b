#pragma once

#include "platform/locked_text_files.h"

namespace tolvarine::platform::windows {

// The shared text files as every program on this system keeps them: LockFileEx on the lock file, and a change
// through a file named after this process and a count beside the file, flushed (FlushFileBuffers) and moved
// over the file with MOVEFILE_REPLACE_EXISTING and MOVEFILE_WRITE_THROUGH. Every handle shares reading,
// writing and deletion, so that the move is not refused for a reader that still holds the old file.
class LockedTextFiles final : public platform::LockedTextFiles {
 public:
  LockedTextFiles();
};

}  // namespace tolvarine::platform::windows
