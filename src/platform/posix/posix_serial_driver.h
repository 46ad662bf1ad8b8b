#pragma once

#include "platform/posix/open_failure.h"
#include "platform/posix/port_lock_files.h"
#include "platform/serial_port.h"

namespace tolvarine::platform::posix {

// Opens terminal devices as serial ports. A port name is an entry under /dev ("ttyUSB0" opens
// /dev/ttyUSB0) or an absolute path. Opening is exclusive twice over: an advisory lock on the device stops
// any other opener that locks too, root included, and the terminal's exclusive mode stops other users'
// programs that do not lock. Anything that is not a terminal is refused, and the port is put into raw
// mode at once. A command claims the port beforehand with the lock files serial tools share
// (PortLockFiles). Why a port will not open is told from /proc, /sys and the group database.
class PosixSerialDriver final : public SerialDriver {
 public:
  PosixSerialDriver() : PosixSerialDriver(SystemFolders{}, PortLockFiles::DefaultFolders()) {}
  PosixSerialDriver(SystemFolders folders, std::vector<std::filesystem::path> lock_folders)
      : folders_(std::move(folders)), locks_(std::move(lock_folders), folders_.proc) {}

  [[nodiscard]] std::optional<std::string> DevicePath(std::string_view port_name) const override;
  OpenResult Open(const std::string& device_path) override;
  ClaimResult Claim(const std::string& device_path) override;
  PortProblem UnclaimedHolders(const std::string& device_path) override;

 private:
  [[nodiscard]] OpenResult Failure(int error_number, const std::string& path) const;

  SystemFolders folders_;
  PortLockFiles locks_;
};

}  // namespace tolvarine::platform::posix
