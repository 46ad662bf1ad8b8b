#include "gui/composition_root.h"

#include "gui/desktop_commands.h"
#include "platform/windows/documents_directory.h"
#include "platform/windows/local_app_data_directory.h"
#include "platform/windows/locked_text_files.h"
#include "platform/windows/registry_port_list.h"
#include "platform/windows/win32_clock.h"
#include "platform/windows/win32_serial_driver.h"

namespace tolvarine::gui {
namespace {

// The machine's comm ports, the registry's list of them, its clock and its shared files.
struct Win32Parts {
  platform::windows::Win32SerialDriver port_driver;
  platform::windows::RegistryPortList registry;
  platform::windows::Win32Clock system_clock;
  platform::windows::LockedTextFiles shared_files;
};

}  // namespace

std::unique_ptr<MainWindowCommands> BuildCommands(MainWindow& main_window, const DesktopOptions& options) {
  return std::make_unique<DesktopCommands<Win32Parts>>(
      main_window, platform::windows::LocalAppDataDirectory().Path(),
      platform::windows::DocumentsDirectory().Path(), options.port);
}

}  // namespace tolvarine::gui
