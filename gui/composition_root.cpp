#include "gui/composition_root.h"

#include "gui/desktop_commands.h"
#include "platform/linux/sysfs_port_registry.h"
#include "platform/posix/home_directory.h"
#include "platform/posix/posix_serial_driver.h"
#include "platform/posix/system_clock.h"
#include "platform/posix/xdg_state_directory.h"

namespace tolvarine::gui {
namespace {

// The machine's real serial ports, its list of present ports and its clock. A base, so that they are built
// before the commands that use them.
struct PosixParts {
  platform::posix::PosixSerialDriver port_driver;
  platform::linux_sysfs::SysfsPortRegistry registry;
  platform::posix::SystemClock system_clock;
};

class PosixDesktopCommands final : private PosixParts, public DesktopCommands {
 public:
  explicit PosixDesktopCommands(MainWindow& main_window)
      : DesktopCommands(main_window, port_driver, registry, system_clock,
                        platform::posix::XdgStateDirectory().Path(),
                        platform::posix::HomeDirectory().Path()) {}
};

}  // namespace

std::unique_ptr<MainWindowCommands> BuildCommands(MainWindow& main_window) {
  return std::make_unique<PosixDesktopCommands>(main_window);
}

}  // namespace tolvarine::gui
