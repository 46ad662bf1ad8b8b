#pragma once

#include "platform/state_directory.h"

namespace tolvarine::platform::windows {

// The user's local application data folder (%LOCALAPPDATA%\Tolvarine): state that belongs to this machine and
// must not roam with the user's profile; nullopt when Windows names no such folder.
class LocalAppDataDirectory final : public StateDirectory {
 public:
  [[nodiscard]] std::optional<std::filesystem::path> Path() const override;
};

}  // namespace tolvarine::platform::windows
