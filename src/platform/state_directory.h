#pragma once

#include <filesystem>
#include <optional>

namespace tolvarine::platform {

// Where the program keeps, for the user, what must outlive one run of it (the box's address while an update
// is unfinished). Each platform has its own place for such state.
class StateDirectory {
 public:
  virtual ~StateDirectory() = default;

  // The program's own directory there (it need not exist yet), or nullopt when the platform names none.
  [[nodiscard]] virtual std::optional<std::filesystem::path> Path() const = 0;
};

}  // namespace tolvarine::platform
