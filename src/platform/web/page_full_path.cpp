#include "platform/full_path.h"

namespace tolvarine::platform {

// The page keeps its files in memory and offers each as a download under its name: there is no folder to
// name.
std::string FullPathOf(const std::string& name) {
  return name;
}

}  // namespace tolvarine::platform
