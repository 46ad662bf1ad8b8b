#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/serial_port.h"

namespace tolvarine::platform::posix {

// Claims ports with the lock files serial tools share: "LCK..ttyUSB0", named after the device the path
// resolves to, holding the claimant's pid as ten characters and a line feed. A lock whose process is gone
// is stale and taken over. The first folder this user may write in takes the claim (the system's lock
// folder, then one of the user's own, which only the user's programs see); a live lock in any of them
// refuses the claim. Where no folder takes it the claim is empty: the exclusive open still guards the port.
class PortLockFiles {
 public:
  // `proc_root` tells whether a lock's process still runs, and its name.
  PortLockFiles(std::vector<std::filesystem::path> folders, std::filesystem::path proc_root)
      : folders_(std::move(folders)), proc_root_(std::move(proc_root)) {}

  // The system's lock folder, then $XDG_RUNTIME_DIR/tolvarine when the environment names one.
  static std::vector<std::filesystem::path> DefaultFolders();

  [[nodiscard]] ClaimResult Claim(const std::string& device_path) const;
  // The live program, other than this one, that holds a lock on the device; nullopt when none does.
  [[nodiscard]] std::optional<PortHolder> Claimant(const std::string& device_path) const;

 private:
  [[nodiscard]] std::optional<PortHolder> LiveClaimant(const std::filesystem::path& lock) const;

  std::vector<std::filesystem::path> folders_;
  std::filesystem::path proc_root_;
};

// The lock file's name for a device: "LCK.." and the name of the device file the path resolves to.
std::string LockFileName(const std::string& device_path);

}  // namespace tolvarine::platform::posix
