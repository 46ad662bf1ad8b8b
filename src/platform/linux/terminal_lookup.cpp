#include "platform/linux/terminal_lookup.h"

#include <system_error>

namespace tolvarine::platform::linux_sysfs {

namespace fs = std::filesystem;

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
  if (!fs::exists(node, error)) {
    return std::nullopt;
  }
  for (fs::directory_iterator it(tty_class, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    std::error_code compare_error;
    if (fs::equivalent(dev_root / name, node, compare_error) && !compare_error) {
      return name;
    }
  }
  return std::nullopt;
}

}  // namespace tolvarine::platform::linux_sysfs
