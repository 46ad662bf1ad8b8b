#include "platform/system_parts_of.h"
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
  std::optional<std::filesystem::path> user_folder = windows::DocumentsDirectory().Path();
};

ThisSystem::ThisSystem() : owned_(std::make_unique<Owned>()) {}
ThisSystem::~ThisSystem() = default;

SystemParts ThisSystem::Parts() const {
  return SystemPartsOf(*owned_);
}

}  // namespace tolvarine::platform
