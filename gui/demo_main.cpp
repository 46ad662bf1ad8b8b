// tolvarine-demo: the desktop program against a simulated box served on a pseudo-terminal of its own, so that
// everything can be tried without a box. Takes tolvarine-sim's options (--help lists them) to choose the box.
#include <QApplication>
#include <iostream>
#include <thread>

#include "app/box_commands.h"
#include "app/velmora_app.h"
#include "app/velmora_dlg.h"
#include "firmware/firmware_image.h"
#include "platform/posix/posix_serial_driver.h"
#include "platform/posix/system_clock.h"
#include "platform/single_port_registry.h"
#include "sim/pty/pty_box_host.h"
#include "sim/pty/sim_command_line.h"
#include "ui/qt/qt_dialog_host.h"

namespace tolvarine::gui {
namespace {

// The simulated box on its pseudo-terminal, served on a thread of its own in real time, and the machine as
// the program sees it: real serial ports, with the box's terminal as the only present port.
class DemoMachine {
 public:
  explicit DemoMachine(sim::BoxConfig box) : box_host_(std::move(box)), registry_(box_host_.PortPath()) {
    if (box_host_.Valid()) {
      serving_ = std::thread([this] { box_host_.Run(); });
    }
  }
  ~DemoMachine() {
    box_host_.RequestStop();
    if (serving_.joinable()) {
      serving_.join();
    }
  }
  DemoMachine(const DemoMachine&) = delete;
  DemoMachine& operator=(const DemoMachine&) = delete;

  [[nodiscard]] bool Valid() const { return box_host_.Valid(); }
  [[nodiscard]] const std::string& Error() const { return box_host_.Error(); }
  [[nodiscard]] const std::string& PortPath() const { return box_host_.PortPath(); }

  std::unique_ptr<MainWindowCommands> MakeCommands(CVelmoraDlg& main_window) {
    return std::make_unique<BoxCommands>(driver_, registry_, clock_, main_window.Log(), main_window,
                                         main_window.Host(), CarriedFirmwareImage());
  }

 private:
  sim::PtyBoxHost box_host_;
  std::thread serving_;
  platform::posix::PosixSerialDriver driver_;
  platform::SinglePortRegistry registry_;
  platform::posix::SystemClock clock_;
};

}  // namespace
}  // namespace tolvarine::gui

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setDesktopFileName(QStringLiteral("tolvarine"));
  // Qt has taken its own options out of argv; the rest choose the simulated box.
  tolvarine::sim::SimCommandLine line = tolvarine::sim::ParseSimCommandLine(argc, argv, std::cout, std::cerr);
  if (line.exit_code) {
    return *line.exit_code;
  }
  tolvarine::gui::DemoMachine machine(std::move(line.box));
  if (!machine.Valid()) {
    std::cerr << "tolvarine-demo: " << machine.Error() << std::endl;
    return 1;
  }
  std::cerr << "tolvarine-demo: the simulated box is on " << machine.PortPath() << std::endl;

  tolvarine::ui::QtDialogHost host;
  tolvarine::CVelmoraApp velmora(
      host, [&machine](tolvarine::CVelmoraDlg& main_window) { return machine.MakeCommands(main_window); });
  velmora.InitInstance();
  return 0;
}
