#include "platform/posix/xdg_state_directory.h"

#include <cstdlib>

namespace tolvarine::platform::posix {

std::optional<std::filesystem::path> XdgStateDirectory::Path() const {
  constexpr const char* kProgramDirectory = "tolvarine";
  if (const char* state_home = std::getenv("XDG_STATE_HOME");
      state_home != nullptr && std::filesystem::path(state_home).is_absolute()) {
    return std::filesystem::path(state_home) / kProgramDirectory;
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / ".local" / "state" / kProgramDirectory;
  }
  return std::nullopt;
}

}  // namespace tolvarine::platform::posix
