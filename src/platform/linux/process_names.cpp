#include "platform/linux/process_names.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

namespace tolvarine::platform::linux_sysfs {

namespace fs = std::filesystem;

std::set<std::string> RunningProgramNames(const fs::path& proc_root) {
  std::set<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(proc_root, error), end; !error && it != end; it.increment(error)) {
    const std::string pid = it->path().filename().string();
    if (pid.empty() || !std::all_of(pid.begin(), pid.end(),
                                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
      continue;
    }
    std::ifstream comm(it->path() / "comm");
    std::string name;
    if (comm && std::getline(comm, name) && !name.empty()) {
      names.insert(name);
    }
  }
  return names;
}

}  // namespace tolvarine::platform::linux_sysfs
