#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/port_problem.h"

namespace tolvarine::platform::posix {

// What the system says about a device file and this user, read once so that the judgement below can be
// tried on any case.
struct AccessFacts {
  std::string owner;
  std::string group;
  gid_t group_id = 0;
  mode_t mode = 0;
  std::vector<gid_t> database_groups;  // the user's groups in the group database, primary included
  std::vector<gid_t> process_groups;   // the groups this process runs with, effective included
};

// Whether the group would grant the access, and where this user stands with it.
PortAccess JudgeAccess(const AccessFacts& facts);

// The facts of `path` for this process's user; nullopt when the file cannot be looked at.
std::optional<AccessFacts> ReadAccessFacts(const std::string& path);

}  // namespace tolvarine::platform::posix
