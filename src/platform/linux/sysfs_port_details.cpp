#include "platform/linux/sysfs_port_details.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace tolvarine::platform::linux_sysfs {
namespace {

namespace fs = std::filesystem;

// A sysfs attribute's first line, without the line feed the kernel ends it with.
std::string ReadAttribute(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  if (in) {
    std::getline(in, line);
  }
  while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) {
    line.pop_back();
  }
  return line;
}

// The USB device is the nearest directory above the terminal's device that has an idVendor: two levels up
// for a converter's port (ttyUSB), one for an ACM interface. Not above the sysfs root.
fs::path UsbDeviceOf(const fs::path& sysfs_root, const fs::path& device) {
  std::error_code error;
  const fs::path root = fs::weakly_canonical(sysfs_root, error);
  for (fs::path dir = device; !dir.empty() && dir != dir.parent_path(); dir = dir.parent_path()) {
    if (std::mismatch(root.begin(), root.end(), dir.begin(), dir.end()).first != root.end() || dir == root) {
      break;
    }
    if (fs::exists(dir / "idVendor", error)) {
      return dir;
    }
  }
  return {};
}

std::vector<std::string> LinksTo(const fs::path& by_id, const fs::path& device_node) {
  std::vector<std::string> links;
  std::error_code error;
  const fs::path target = fs::canonical(device_node, error);
  if (error) {
    return links;
  }
  for (fs::directory_iterator it(by_id, error), end; !error && it != end; it.increment(error)) {
    std::error_code resolve_error;
    if (fs::canonical(it->path(), resolve_error) == target && !resolve_error) {
      links.push_back(it->path().string());
    }
  }
  std::sort(links.begin(), links.end());
  return links;
}

}  // namespace

PortDetails DescribeTerminal(const fs::path& sysfs_root, const fs::path& dev_root,
                             const std::string& terminal_name, const fs::path& device_node) {
  PortDetails details;
  details.stable_paths = LinksTo(dev_root / "serial" / "by-id", device_node);
  std::error_code error;
  const fs::path device = fs::canonical(sysfs_root / "class" / "tty" / terminal_name / "device", error);
  if (error) {
    return details;
  }
  const fs::path driver = fs::canonical(device / "driver", error);
  if (!error) {
    details.driver = driver.filename().string();
  }
  const fs::path usb = UsbDeviceOf(sysfs_root, device);
  if (!usb.empty()) {
    details.usb_id = ReadAttribute(usb / "idVendor") + ":" + ReadAttribute(usb / "idProduct");
    details.serial_number = ReadAttribute(usb / "serial");
    details.manufacturer = ReadAttribute(usb / "manufacturer");
    details.product = ReadAttribute(usb / "product");
  }
  return details;
}

}  // namespace tolvarine::platform::linux_sysfs
