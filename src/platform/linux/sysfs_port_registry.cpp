#include "platform/linux/sysfs_port_registry.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/linux/port_names.h"
#include "platform/linux/sysfs_port_details.h"
#include "platform/linux/terminal_lookup.h"

namespace tolvarine::platform::linux_sysfs {
namespace {

namespace fs = std::filesystem;

bool IsDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Compares runs of digits by their value, so that ttyUSB2 sorts before ttyUSB10.
bool NaturalLess(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      const std::size_t a_start = i;
      const std::size_t b_start = j;
      while (i < a.size() && IsDigit(a[i])) {
        ++i;
      }
      while (j < b.size() && IsDigit(b[j])) {
        ++j;
      }
      std::string_view a_run = a.substr(a_start, i - a_start);
      std::string_view b_run = b.substr(b_start, j - b_start);
      a_run.remove_prefix(std::min(a_run.find_first_not_of('0'), a_run.size()));
      b_run.remove_prefix(std::min(b_run.find_first_not_of('0'), b_run.size()));
      if (a_run.size() != b_run.size()) {
        return a_run.size() < b_run.size();
      }
      if (a_run != b_run) {
        return a_run < b_run;
      }
      continue;
    }
    if (a[i] != b[j]) {
      return a[i] < b[j];
    }
    ++i;
    ++j;
  }
  if (a.size() - i != b.size() - j) {
    return a.size() - i < b.size() - j;
  }
  return a < b;  // equal but for leading zeros: any fixed order will do
}

enum class UartType { Present, Absent, Unreadable };

// "type" holds the UART kind of a serial slot, 0 when none is fitted; other terminals have no such file.
UartType ReadUartType(const fs::path& entry) {
  const fs::path type_file = entry / "type";
  std::error_code error;
  if (!fs::exists(type_file, error)) {
    return UartType::Present;
  }
  std::ifstream in(type_file);
  std::string text;
  if (!in || !std::getline(in, text)) {
    return UartType::Unreadable;
  }
  text.erase(std::remove_if(text.begin(), text.end(),
                            [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }),
             text.end());
  return text == "0" ? UartType::Absent : UartType::Present;
}

}  // namespace

SysfsPortRegistry::SysfsPortRegistry(fs::path sysfs_root, fs::path dev_root)
    : sysfs_root_(std::move(sysfs_root)), dev_root_(std::move(dev_root)) {}

PortListing SysfsPortRegistry::ListPorts() {
  const fs::path tty_class = sysfs_root_ / "class" / "tty";
  PortListing listing;
  std::error_code error;
  if (!fs::is_directory(tty_class, error)) {
    listing.status = PortListing::Status::KeyMissing;
    return listing;
  }
  std::vector<std::string> names;
  for (fs::directory_iterator it(tty_class, error), end; !error && it != end; it.increment(error)) {
    names.push_back(it->path().filename().string());
  }
  if (error) {
    listing.status = PortListing::Status::QueryFailed;
    return listing;
  }
  std::sort(names.begin(), names.end(), NaturalLess);
  for (const std::string& name : names) {
    const fs::path entry = tty_class / name;
    // Virtual consoles and the pseudo-terminal multiplexer have no device behind them.
    if (!fs::exists(entry / "device", error)) {
      continue;
    }
    switch (ReadUartType(entry)) {
      case UartType::Absent:
        break;
      case UartType::Unreadable:
        listing.port_names.emplace_back(std::nullopt);
        break;
      case UartType::Present:
        listing.port_names.emplace_back(dev_root_ == "/dev" ? name : (dev_root_ / name).string());
        break;
    }
  }
  return listing;
}

std::vector<std::string> SysfsPortRegistry::FallbackScanNames() {
  return ScanNames();
}

PortDetails SysfsPortRegistry::Describe(const std::string& port_name) {
  const fs::path node = DeviceNodeOf(dev_root_, port_name);
  return DescribeTerminal(
      sysfs_root_, dev_root_,
      TerminalNameOf(sysfs_root_, dev_root_, port_name).value_or(node.filename().string()), node);
}

}  // namespace tolvarine::platform::linux_sysfs
