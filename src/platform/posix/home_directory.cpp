/*
 * Takes the home folder from HOME, falling back to the user database entry of the real user ID
 * when HOME is unset, empty or relative.
 */
#include "platform/posix/home_directory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace tolvarine::platform::posix {

std::optional<std::filesystem::path> HomeDirectory::Path() const {
  if (const char* home = std::getenv("HOME"); home != nullptr && std::filesystem::path(home).is_absolute()) {
    return std::filesystem::path(home);
  }
  if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr) {
    return std::filesystem::path(user->pw_dir);
  }
  return std::nullopt;
}

}  // namespace tolvarine::platform::posix
