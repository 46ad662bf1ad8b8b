#include "gui/composition_root.h"

#include "app/box_commands.h"
#include "app/keep_alive.h"
#include "app/keep_alive_clock.h"
#include "app/keep_alive_serial.h"
#include "app/main_window.h"
#include "firmware/firmware_image.h"
#include "firmware/kept_bt_address.h"
#include "platform/windows/local_app_data_directory.h"
#include "platform/windows/registry_port_list.h"
#include "platform/windows/win32_clock.h"
#include "platform/windows/win32_serial_driver.h"

namespace tolvarine::gui {
namespace {

// The machine's comm ports, the registry's list of them, its clock and the user's local application data,
// with the waits of the commands keeping the windows alive.
struct DesktopPlatform {
  explicit DesktopPlatform(ui::DialogHost& host) : keep_alive([&host] { host.ProcessEventsWhileBusy(); }) {}

  platform::windows::Win32SerialDriver port_driver;
  platform::windows::RegistryPortList registry;
  platform::windows::Win32Clock system_clock;
  KeepAlive keep_alive;
  KeepAliveSerialDriver driver{port_driver, keep_alive};
  KeepAliveClock clock{system_clock, keep_alive};
  KeptBtAddress kept_address{platform::windows::LocalAppDataDirectory().Path()};
};

// The platform is a base so that it is built before the commands that hold references to it.
class DesktopCommands final : private DesktopPlatform, public BoxCommands {
 public:
  explicit DesktopCommands(MainWindow& main_window)
      : DesktopPlatform(main_window.Host()),
        BoxCommands(driver, registry, clock, main_window.Log(), main_window, main_window.Host(),
                    CarriedFirmwareImage(), &kept_address, &main_window) {}
};

}  // namespace

std::unique_ptr<MainWindowCommands> BuildCommands(MainWindow& main_window) {
  return std::make_unique<DesktopCommands>(main_window);
}

}  // namespace tolvarine::gui
