#include "platform/system_parts.h"
#include "platform/windows/documents_directory.h"
#include "platform/windows/local_app_data_directory.h"
#include "platform/windows/locked_text_files.h"
#include "platform/windows/registry_port_list.h"
#include "platform/windows/win32_clock.h"
#include "platform/windows/win32_serial_driver.h"
#include "platform/windows/windows_system_survey.h"

namespace tolvarine::platform {

// Comm ports, the registry's list of them, the local application data folder and the Documents folder.
struct ThisSystem::Owned {
  windows::Win32SerialDriver driver;
  windows::RegistryPortList registry;
  windows::Win32Clock clock;
  windows::LocalAppDataDirectory state_directory;
  windows::LockedTextFiles shared_files;
  windows::WindowsSystemSurvey survey;
};

ThisSystem::ThisSystem() : owned_(std::make_unique<Owned>()) {}
ThisSystem::~ThisSystem() = default;

SystemParts ThisSystem::Parts() const {
  return {.driver = owned_->driver,
          .registry = owned_->registry,
          .clock = owned_->clock,
          .state_directory = &owned_->state_directory,
          .shared_files = &owned_->shared_files,
          .user_folder = windows::DocumentsDirectory().Path(),
          .survey = &owned_->survey};
}

}  // namespace tolvarine::platform
