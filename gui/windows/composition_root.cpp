#include "gui/composition_root.h"

#include "gui/desktop_commands.h"
#include "platform/windows/documents_directory.h"
#include "platform/windows/local_app_data_directory.h"
#include "platform/windows/registry_port_list.h"
#include "platform/windows/win32_clock.h"
#include "platform/windows/win32_serial_driver.h"

namespace tolvarine::gui {
namespace {

// The machine's comm ports, the registry's list of them and its clock. A base, so that they are built before
// the commands that use them.
struct Win32Parts {
  platform::windows::Win32SerialDriver port_driver;
  platform::windows::RegistryPortList registry;
  platform::windows::Win32Clock system_clock;
};

class Win32DesktopCommands final : private Win32Parts, public DesktopCommands {
 public:
  explicit Win32DesktopCommands(MainWindow& main_window)
      : DesktopCommands(main_window, port_driver, registry, system_clock,
                        platform::windows::LocalAppDataDirectory().Path(),
                        platform::windows::DocumentsDirectory().Path()) {}
};

}  // namespace

std::unique_ptr<MainWindowCommands> BuildCommands(MainWindow& main_window) {
  return std::make_unique<Win32DesktopCommands>(main_window);
}

}  // namespace tolvarine::gui
