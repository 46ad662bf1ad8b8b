#pragma once

#include <filesystem>

#include "platform/port_registry.h"

namespace tolvarine::platform::linux_sysfs {

// The present serial ports as the kernel lists them under <sysfs root>/class/tty: every terminal with a
// device behind it, except UART slots whose "type" is 0 (no UART fitted). USB converters have no "type"
// file and are listed. Port names ("ttyUSB0") come in natural order, so ttyUSB2 comes before ttyUSB10. The
// device nodes live in `dev_root`; when that is not /dev, the names are the nodes' full paths, which the
// port naming takes as they are.
class SysfsPortRegistry final : public PortRegistry {
 public:
  explicit SysfsPortRegistry(std::filesystem::path sysfs_root = "/sys",
                             std::filesystem::path dev_root = "/dev");

  // KeyMissing when there is no class/tty directory, QueryFailed when it cannot be listed; a port whose
  // "type" file exists but cannot be read is nullopt.
  PortListing ListPorts() override;
  std::vector<std::string> FallbackScanNames() override;
  // Driver, USB facts and the <dev root>/serial/by-id links of a listed port, or of any name that leads to
  // one (its by-id link).
  PortDetails Describe(const std::string& port_name) override;

 private:
  std::filesystem::path sysfs_root_;
  std::filesystem::path dev_root_;
};

}  // namespace tolvarine::platform::linux_sysfs
