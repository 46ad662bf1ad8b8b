#include "platform/linux/linux_system_survey.h"
#include "platform/linux/sysfs_port_registry.h"
#include "platform/posix/home_directory.h"
#include "platform/posix/locked_text_files.h"
#include "platform/posix/posix_serial_driver.h"
#include "platform/posix/system_clock.h"
#include "platform/posix/xdg_state_directory.h"
#include "platform/system_parts_of.h"

namespace tolvarine::platform {

// Termios serial ports, the ports sysfs lists, the XDG state folder and the home folder.
struct ThisSystem::Owned {
  posix::PosixSerialDriver driver;
  linux_sysfs::SysfsPortRegistry registry;
  posix::SystemClock clock;
  posix::XdgStateDirectory state_directory;
  posix::LockedTextFiles shared_files;
  linux_sysfs::LinuxSystemSurvey survey;
  std::optional<std::filesystem::path> user_folder = posix::HomeDirectory().Path();
};

ThisSystem::ThisSystem() : owned_(std::make_unique<Owned>()) {}
ThisSystem::~ThisSystem() = default;

SystemParts ThisSystem::Parts() const {
  return SystemPartsOf(*owned_);
}

}  // namespace tolvarine::platform
