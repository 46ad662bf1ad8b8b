#include "platform/posix/open_failure.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/linux/proc_port_holders.h"
#include "platform/linux/sysfs_port_details.h"

namespace tolvarine::platform::posix {
namespace {

namespace fs = std::filesystem;

std::string CanonicalDevice(const std::string& path) {
  std::error_code error;
  const fs::path canonical = fs::canonical(path, error);
  return error ? path : canonical.string();
}

std::optional<UsbIds> UsbIdsOf(const std::string& device, const SystemFolders& folders) {
  const PortDetails details =
      linux_sysfs::DescribeTerminal(folders.sys, folders.dev, fs::path(device).filename().string(), device);
  const std::size_t colon = details.usb_id.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == details.usb_id.size()) {
    return std::nullopt;
  }
  return UsbIds{.vendor = details.usb_id.substr(0, colon), .product = details.usb_id.substr(colon + 1)};
}

PortProblemKind KindOf(int error_number) {
  switch (error_number) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
    case ENAMETOOLONG:
      return PortProblemKind::Absent;
    case EBUSY:
    case EWOULDBLOCK:
      return PortProblemKind::Busy;
    case EACCES:
    case EPERM:
      return PortProblemKind::NoPermission;
    case ENOTTY:
    case EISDIR:
      return PortProblemKind::NotASerialPort;
    default:
      return PortProblemKind::DriverError;
  }
}

// Marks the holders that have claimed the port, and names a claimant that holds no descriptor now.
void AddClaimant(std::vector<PortHolder>& holders, const std::optional<PortHolder>& claimant) {
  if (!claimant) {
    return;
  }
  for (PortHolder& holder : holders) {
    if (holder.pid == claimant->pid) {
      holder.claimed = true;
      return;
    }
  }
  holders.insert(holders.begin(), *claimant);
}

}  // namespace

PortProblem DiagnoseHolders(const std::string& path, const SystemFolders& folders,
                            const PortLockFiles& locks) {
  const std::string device = CanonicalDevice(path);
  linux_proc::ProcessScan scan = linux_proc::ScanPortHolders(folders.proc, device, ::getpid());
  if (scan.holders.empty()) {
    return {};
  }
  AddClaimant(scan.holders, locks.Claimant(path));
  return {
      .kind = PortProblemKind::Busy, .port = path, .usb = UsbIdsOf(device, folders), .holders = scan.holders};
}

PortProblem DiagnoseOpenFailure(int error_number, const std::string& path,
                                const std::optional<AccessFacts>& access, const SystemFolders& folders,
                                const PortLockFiles& locks) {
  PortProblem problem{.kind = KindOf(error_number),
                      .port = path,
                      .system_error = std::generic_category().message(error_number),
                      .error_code = error_number};
  if (problem.kind == PortProblemKind::Absent || problem.kind == PortProblemKind::NotASerialPort) {
    return problem;
  }
  const std::string device = CanonicalDevice(path);
  problem.usb = UsbIdsOf(device, folders);
  if (problem.kind == PortProblemKind::NoPermission) {
    if (access) {
      problem.access = JudgeAccess(*access);
    }
    return problem;
  }
  if (problem.kind != PortProblemKind::Busy) {
    return problem;
  }
  linux_proc::ProcessScan scan = linux_proc::ScanPortHolders(folders.proc, device, ::getpid());
  problem.holders = std::move(scan.holders);
  AddClaimant(problem.holders, locks.Claimant(path));
  if (problem.holders.empty()) {
    if (scan.unseen_processes) {
      problem.holders.push_back({.kind = PortHolder::Kind::OtherUser});
    }
    // Not seen holding it, but running and known to take ports like this one: worth a word.
    problem.holders.insert(problem.holders.end(), scan.running_services.begin(), scan.running_services.end());
  }
  return problem;
}

}  // namespace tolvarine::platform::posix
