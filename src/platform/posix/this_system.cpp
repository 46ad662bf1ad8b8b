#include "platform/linux/linux_system_survey.h"
#include "platform/linux/sysfs_port_registry.h"
#include "platform/posix/home_directory.h"
#include "platform/posix/locked_text_files.h"
#include "platform/posix/posix_serial_driver.h"
#include "platform/posix/system_clock.h"
#include "platform/posix/xdg_state_directory.h"
#include "platform/system_parts.h"

namespace tolvarine::platform {

// Termios serial ports, the ports sysfs lists, the XDG state folder and the home folder.
struct ThisSystem::Owned {
  posix::PosixSerialDriver driver;
  linux_sysfs::SysfsPortRegistry registry;
  posix::SystemClock clock;
  posix::XdgStateDirectory state_directory;
  posix::LockedTextFiles shared_files;
  linux_sysfs::LinuxSystemSurvey survey;
};

ThisSystem::ThisSystem() : owned_(std::make_unique<Owned>()) {}
ThisSystem::~ThisSystem() = default;

SystemParts ThisSystem::Parts() const {
  return {.driver = owned_->driver,
          .registry = owned_->registry,
          .clock = owned_->clock,
          .state_directory = &owned_->state_directory,
          .shared_files = &owned_->shared_files,
          .user_folder = posix::HomeDirectory().Path(),
          .survey = &owned_->survey};
}

}  // namespace tolvarine::platform
