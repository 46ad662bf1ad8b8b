#include "platform/linux/proc_port_holders.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>

namespace tolvarine::platform::linux_proc {
namespace {

namespace fs = std::filesystem;

// Services that open serial ports of their own accord, as their processes are named.
constexpr std::array<std::string_view, 2> kPortGrabbingServices = {"ModemManager", "brltty"};

std::optional<std::int64_t> PidOf(const fs::path& entry) {
  const std::string name = entry.filename().string();
  std::int64_t pid = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
  if (error != std::errc() || end != name.data() + name.size() || pid <= 0) {
    return std::nullopt;
  }
  return pid;
}

bool IsService(std::string_view name) {
  return std::find(kPortGrabbingServices.begin(), kPortGrabbingServices.end(), name) !=
         kPortGrabbingServices.end();
}

// The index of the pseudo-terminal whose slave is `device` (/dev/pts/N), or nullopt for another device.
std::optional<std::string> PtyIndex(const std::string& device) {
  constexpr std::string_view kPts = "/dev/pts/";
  if (!device.starts_with(kPts)) {
    return std::nullopt;
  }
  return device.substr(kPts.size());
}

bool IsPtyMaster(const fs::path& target) {
  return target == "/dev/ptmx" || target == "/dev/pts/ptmx";
}

// The kernel tells which terminal a master descriptor drives in its fdinfo ("tty-index:\tN").
bool DrivesPty(const fs::path& fdinfo, const std::string& index) {
  std::ifstream in(fdinfo);
  std::string line;
  while (std::getline(in, line)) {
    constexpr std::string_view kKey = "tty-index:";
    if (line.starts_with(kKey)) {
      const std::size_t value = line.find_first_not_of(" \t", kKey.size());
      return value != std::string::npos && line.substr(value) == index;
    }
  }
  return false;
}

struct Descriptors {
  bool readable = false;
  bool holds_device = false;
  bool holds_master = false;
};

Descriptors ReadDescriptors(const fs::path& process, const std::string& device,
                            const std::optional<std::string>& pty_index) {
  Descriptors found;
  std::error_code error;
  fs::directory_iterator it(process / "fd", error);
  if (error) {
    return found;
  }
  found.readable = true;
  for (const fs::directory_iterator end; it != end; it.increment(error)) {
    if (error) {
      break;
    }
    std::error_code link_error;
    const fs::path target = fs::read_symlink(it->path(), link_error);
    if (link_error) {
      continue;
    }
    if (target == device) {
      found.holds_device = true;
    } else if (pty_index && IsPtyMaster(target) &&
               DrivesPty(process / "fdinfo" / it->path().filename(), *pty_index)) {
      found.holds_master = true;
    }
  }
  return found;
}

}  // namespace

std::string ProcessName(const fs::path& proc_root, std::int64_t pid) {
  std::ifstream in(proc_root / std::to_string(pid) / "comm");
  std::string name;
  std::getline(in, name);
  return name;
}

ProcessScan ScanPortHolders(const fs::path& proc_root, const std::string& device, std::int64_t self_pid) {
  ProcessScan scan;
  const std::optional<std::string> pty_index = PtyIndex(device);
  std::error_code error;
  fs::directory_iterator it(proc_root, error);
  for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
    const std::optional<std::int64_t> pid = PidOf(it->path());
    if (!pid || *pid == self_pid) {
      continue;
    }
    const std::string name = ProcessName(proc_root, *pid);
    const bool service = IsService(name);
    if (service) {
      scan.running_services.push_back({.kind = PortHolder::Kind::Service, .name = name, .pid = *pid});
    }
    const Descriptors descriptors = ReadDescriptors(it->path(), device, pty_index);
    if (!descriptors.readable) {
      // A process that ended while being looked at has no comm left either; only a hidden one counts.
      scan.unseen_processes = scan.unseen_processes || !name.empty();
      continue;
    }
    if (descriptors.holds_device && !descriptors.holds_master) {
      scan.holders.push_back({.kind = service ? PortHolder::Kind::Service : PortHolder::Kind::Program,
                              .name = name,
                              .pid = *pid});
    }
  }
  std::sort(scan.holders.begin(), scan.holders.end(),
            [](const PortHolder& a, const PortHolder& b) { return a.pid < b.pid; });
  std::sort(scan.running_services.begin(), scan.running_services.end(),
            [](const PortHolder& a, const PortHolder& b) { return a.pid < b.pid; });
  return scan;
}

}  // namespace tolvarine::platform::linux_proc
