#pragma once

#include "platform/locked_text_files.h"

namespace tolvarine::platform::posix {

// The shared text files as every program on this system keeps them: flock(2) on the lock file, and a change
// through a mkstemp(3) file beside the file, fsync(2)ed before the rename and the folder after it.
class LockedTextFiles final : public platform::LockedTextFiles {
 public:
  LockedTextFiles();
};

}  // namespace tolvarine::platform::posix
