#include "gui/composition_root.h"

#include "app/box_commands.h"
#include "app/keep_alive.h"
#include "app/keep_alive_clock.h"
#include "app/keep_alive_serial.h"
#include "app/main_window.h"
#include "firmware/firmware_image.h"
#include "firmware/kept_bt_address.h"
#include "platform/linux/sysfs_port_registry.h"
#include "platform/posix/posix_serial_driver.h"
#include "platform/posix/system_clock.h"
#include "platform/posix/xdg_state_directory.h"

namespace tolvarine::gui {
namespace {

// The machine's real serial ports, its list of present ports, its clock and the user's state directory, with
// the waits of the commands keeping the windows alive.
struct DesktopPlatform {
  explicit DesktopPlatform(ui::DialogHost& host) : keep_alive([&host] { host.ProcessEventsWhileBusy(); }) {}

  platform::posix::PosixSerialDriver port_driver;
  platform::linux_sysfs::SysfsPortRegistry registry;
  platform::posix::SystemClock system_clock;
  KeepAlive keep_alive;
  KeepAliveSerialDriver driver{port_driver, keep_alive};
  KeepAliveClock clock{system_clock, keep_alive};
  KeptBtAddress kept_address{platform::posix::XdgStateDirectory().Path()};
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
