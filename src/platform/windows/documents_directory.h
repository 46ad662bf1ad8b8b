#pragma once

#include <filesystem>
#include <optional>

namespace tolvarine::platform::windows {

// The user's Documents folder: where the desktop program puts a trace file that the folder it was started in
// will not take (the install folder under Program Files, for one).
class DocumentsDirectory {
 public:
  [[nodiscard]] std::optional<std::filesystem::path> Path() const;
};

}  // namespace tolvarine::platform::windows
