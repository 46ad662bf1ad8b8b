#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace tolvarine::platform::linux_sysfs {

// The names of the running programs, as <proc root>/<pid>/comm gives them (the kernel cuts them to 15
// characters). Processes that end while the list is read, or whose entry cannot be read, are left out.
std::set<std::string> RunningProgramNames(const std::filesystem::path& proc_root);

}  // namespace tolvarine::platform::linux_sysfs
