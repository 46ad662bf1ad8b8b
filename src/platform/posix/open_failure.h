#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/posix/port_access.h"
#include "platform/posix/port_lock_files.h"
#include "platform/serial_port.h"

namespace tolvarine::platform::posix {

// Where the system's facts about ports are read: the real folders, or a test's fixtures.
struct SystemFolders {
  std::filesystem::path proc = "/proc";
  std::filesystem::path sys = "/sys";
  std::filesystem::path dev = "/dev";
};

// Why opening, locking or preparing `path` failed with `error_number`, with what the system tells about it:
// the file's owner and mode and this user's groups (`access`, read by the caller, nullopt when unknown), who
// holds it (from `folders.proc` and `locks`), the USB ids of its adapter (from `folders.sys`).
PortProblem DiagnoseOpenFailure(int error_number, const std::string& path,
                                const std::optional<AccessFacts>& access, const SystemFolders& folders,
                                const PortLockFiles& locks);

// Other processes that have `path` open, unclaimed or not, as far as this user may see (Busy); no problem
// when none is seen.
PortProblem DiagnoseHolders(const std::string& path, const SystemFolders& folders,
                            const PortLockFiles& locks);

}  // namespace tolvarine::platform::posix
