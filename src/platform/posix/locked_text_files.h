#pragma once

#include "platform/locked_text_files.h"

namespace tolvarine::platform::posix {

// The shared text files as every program on this system keeps them: flock(2) on the lock file.
class LockedTextFiles final : public platform::LockedTextFiles {
 public:
  LockedTextFiles();
};

}  // namespace tolvarine::platform::posix
