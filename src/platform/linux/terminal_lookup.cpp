#include "platform/linux/terminal_lookup.h"

#include <sys/stat.h>

#include <system_error>

namespace tolvarine::platform::linux_sysfs {
namespace {

namespace fs = std::filesystem;

// Whether two names lead to the same device. std::filesystem::equivalent refuses to compare device nodes.
bool SameDevice(const fs::path& a, const fs::path& b) {
  struct stat first {};
  struct stat second {};
  if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) {
    return false;
  }
  if (S_ISCHR(first.st_mode) && S_ISCHR(second.st_mode)) {
    return first.st_rdev == second.st_rdev;
  }
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace

fs::path DeviceNodeOf(const fs::path& dev_root, const std::string& port_name) {
  return port_name.starts_with('/') ? fs::path(port_name) : dev_root / port_name;
}

std::optional<std::string> TerminalNameOf(const fs::path& sysfs_root, const fs::path& dev_root,
                                          const std::string& port_name) {
  const fs::path tty_class = sysfs_root / "class" / "tty";
  const fs::path node = DeviceNodeOf(dev_root, port_name);
  std::error_code error;
  const std::string own_name = node.filename().string();
  if (!own_name.empty() && fs::exists(tty_class / own_name, error)) {
    return own_name;
  }
  for (fs::directory_iterator it(tty_class, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (SameDevice(dev_root / name, node)) {
      return name;
    }
  }
  return std::nullopt;
}

}  // namespace tolvarine::platform::linux_sysfs
