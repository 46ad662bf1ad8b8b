#pragma once

#include "platform/locked_text_files.h"

namespace tolvarine::platform::windows {

// The shared text files as every program on this system keeps them: LockFileEx on the lock file. Every handle
// shares reading, writing and deletion, so that a replacement is not refused for a reader that still holds
// the old file.
class LockedTextFiles final : public platform::LockedTextFiles {
 public:
  LockedTextFiles();
};

}  // namespace tolvarine::platform::windows
