#include "gui/composition_root.h"

#include "app/box_commands.h"
#include "app/velmora_dlg.h"
#include "firmware/firmware_image.h"
#include "firmware/kept_bt_address.h"
#include "platform/linux/sysfs_port_registry.h"
#include "platform/posix/posix_serial_driver.h"
#include "platform/posix/system_clock.h"
#include "platform/posix/xdg_state_directory.h"

namespace tolvarine::gui {
namespace {

// The machine's real serial ports, its list of present ports, its clock, and the user's state directory.
struct DesktopPlatform {
  platform::posix::PosixSerialDriver driver;
  platform::linux_sysfs::SysfsPortRegistry registry;
  platform::posix::SystemClock clock;
  KeptBtAddress kept_address{platform::posix::XdgStateDirectory().Path()};
};

// The platform is a base so that it is built before the commands that hold references to it.
class DesktopCommands final : private DesktopPlatform, public BoxCommands {
 public:
  explicit DesktopCommands(CVelmoraDlg& main_window)
      : BoxCommands(driver, registry, clock, main_window.Log(), main_window, main_window.Host(),
                    CarriedFirmwareImage(), &kept_address) {}
};

}  // namespace

std::unique_ptr<MainWindowCommands> BuildCommands(CVelmoraDlg& main_window) {
  return std::make_unique<DesktopCommands>(main_window);
}

}  // namespace tolvarine::gui
