#pragma once

#include "platform/system_parts.h"

namespace tolvarine::platform {

// The parts a system's ThisSystem::Owned holds, under the names every system's gives them.
template <typename Owned>
SystemParts SystemPartsOf(Owned& owned) {
  return {.driver = owned.driver,
          .registry = owned.registry,
          .clock = owned.clock,
          .state_directory = &owned.state_directory,
          .shared_files = &owned.shared_files,
          .user_folder = owned.user_folder,
          .survey = &owned.survey};
}

}  // namespace tolvarine::platform
