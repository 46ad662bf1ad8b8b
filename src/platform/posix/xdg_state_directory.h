#pragma once

#include "platform/state_directory.h"

namespace tolvarine::platform::posix {

// $XDG_STATE_HOME/tolvarine, or ~/.local/state/tolvarine when the variable is unset or not an absolute path
// (as the base directory rules ask); nullopt when neither it nor $HOME is set.
class XdgStateDirectory final : public StateDirectory {
 public:
  [[nodiscard]] std::optional<std::filesystem::path> Path() const override;
};

}  // namespace tolvarine::platform::posix
