#pragma once

#include <string>

#include "res/version_info.h"

namespace tolvarine::cli {

// The program and its version as --version prints them.
inline std::string ProgramVersionText() {
  return "Tolvarine Utility Application " + std::string(kProductVersion);
}

}  // namespace tolvarine::cli
