#pragma once

#include <filesystem>
#include <optional>

namespace tolvarine::platform::posix {

// The user's home folder: where the desktop program puts a trace file that the folder it was started in will
// not take (a desktop entry starts it wherever the desktop likes, often somewhere read-only).
class HomeDirectory {
 public:
  [[nodiscard]] std::optional<std::filesystem::path> Path() const;
};

}  // namespace tolvarine::platform::posix
