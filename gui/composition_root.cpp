#include "gui/composition_root.h"

#include "gui/desktop_commands.h"
#include "platform/linux/sysfs_port_registry.h"
#include "platform/posix/home_directory.h"
#include "platform/posix/locked_text_files.h"
#include "platform/posix/posix_serial_driver.h"
#include "platform/posix/system_clock.h"
#include "platform/posix/xdg_state_directory.h"

namespace tolvarine::gui {
namespace {

// The machine's real serial ports, its list of present ports, its clock and its shared files.
struct PosixParts {
  platform::posix::PosixSerialDriver port_driver;
  platform::linux_sysfs::SysfsPortRegistry registry;
  platform::posix::SystemClock system_clock;
  platform::posix::LockedTextFiles shared_files;
};

}  // namespace

std::unique_ptr<MainWindowCommands> BuildCommands(MainWindow& main_window, const DesktopOptions& options) {
  return std::make_unique<DesktopCommands<PosixParts>>(main_window,
                                                       platform::posix::XdgStateDirectory().Path(),
                                                       platform::posix::HomeDirectory().Path(), options.port);
}

}  // namespace tolvarine::gui
