#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/port_problem.h"

namespace tolvarine::platform::linux_proc {

// Who has a device open, as /proc tells this user.
struct ProcessScan {
  // The processes seen with a descriptor on the device, by pid; a known port-grabbing service as a Service.
  std::vector<PortHolder> holders;
  // Some processes' descriptors could not be read (another user's, when this one is not root): a holder may
  // hide among them.
  bool unseen_processes = false;
  // Known port-grabbing services that run, whether or not they hold this device.
  std::vector<PortHolder> running_services;
};

// Scans `proc_root` (/proc) for descriptors that lead to `device`, a canonical device path. This process
// (`self_pid`) is left out, and so is a process that holds the master side of the pseudo-terminal `device`
// is the slave of: that is the one at the other end of the line (a simulated box), not another program.
ProcessScan ScanPortHolders(const std::filesystem::path& proc_root, const std::string& device,
                            std::int64_t self_pid);

// The name /proc gives process `pid` (its comm), empty when gone or hidden.
std::string ProcessName(const std::filesystem::path& proc_root, std::int64_t pid);

}  // namespace tolvarine::platform::linux_proc
