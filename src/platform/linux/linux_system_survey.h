#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/system_survey.h"

namespace tolvarine::platform::linux_sysfs {

// Where the survey reads the system: the real places by default, a tree of files in tests.
struct SystemRoots {
  std::filesystem::path sysfs = "/sys";
  std::filesystem::path dev = "/dev";
  std::filesystem::path udev_data = "/run/udev/data";
  std::filesystem::path proc = "/proc";
  // The first of these that can be read names the distribution.
  std::vector<std::filesystem::path> os_release = {"/etc/os-release", "/usr/lib/os-release"};
};

// The Linux machine around its serial ports: the kernel (uname, without the host's name) and the
// distribution, the port takers from the process list, udev's data on each terminal and the USB adapter's
// latency timer from sysfs.
class LinuxSystemSurvey final : public SystemSurvey {
 public:
  explicit LinuxSystemSurvey(SystemRoots roots = {});

  [[nodiscard]] std::string SystemVersion() override;
  [[nodiscard]] std::vector<PortTaker> PortTakers() override;
  [[nodiscard]] PortSurroundings Surroundings(const std::string& port_name,
                                              const PortDetails& details) override;

 private:
  const std::set<std::string>& RunningPrograms();

  SystemRoots roots_;
  std::optional<std::set<std::string>> running_;  // read once
};

}  // namespace tolvarine::platform::linux_sysfs
