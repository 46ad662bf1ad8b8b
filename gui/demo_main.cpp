// tolvarine-demo: the desktop program against a simulated box served on a pseudo-terminal of its own, so that
// everything can be tried without a box. Takes tolvarine-sim's options to choose the box; --help lists them.
#include <signal.h>

#include <QApplication>
#include <iostream>
#include <thread>

#include "app/box_commands.h"
#include "app/command_thread.h"
#include "app/main_window.h"
#include "app/utility_application.h"
#include "firmware/firmware_image.h"
#include "platform/last_resort.h"
#include "platform/posix/home_directory.h"
#include "platform/posix/posix_serial_driver.h"
#include "platform/posix/system_clock.h"
#include "platform/single_port_registry.h"
#include "sim/pty/pty_box_host.h"
#include "sim/pty/sim_command_line.h"
#include "ui/qt/qt_dialog_host.h"

namespace tolvarine::gui {
namespace {

constexpr sim::SimProgramText kDemoText{
    .name = "tolvarine-demo",
    .description =
        "tolvarine-demo: the desktop program against a simulated Tolvarine box on a pseudo-terminal of its "
        "own,\n"
        "served in real time, so that every command can be tried without a box. The options choose the box\n"
        "and its faults, as tolvarine-sim's do; Qt's own options (such as -platform) are taken as well.",
    .signal_help =
        "Signals:\n"
        "  SIGUSR1          the box vanishes (as when it is pulled out): its port hangs up and the\n"
        "                   window stays, for what the program does without its box.\n",
    .exit_codes = "Exit codes: 0 the window was closed, 1 the pseudo-terminal failed, 2 usage error."};

// The simulated box on its pseudo-terminal, served on a thread of its own in real time, and the machine as
// the program sees it: real serial ports, with the box's terminal as the only present port.
class DemoMachine {
 public:
  explicit DemoMachine(const sim::SimCommandLine& line)
      : box_host_(line.box, sim::HostOptionsFor(line, "tolvarine-demo")), registry_(box_host_.PortPath()) {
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
  // Safe in a signal handler.
  void PullOutBox() noexcept { box_host_.RequestVanish(); }

  std::unique_ptr<MainWindowCommands> MakeCommands(MainWindow& main_window) {
    return std::make_unique<BoxCommands>(
        port_driver_, registry_, clock_, main_window.Log(), main_window, main_window.Host(),
        CarriedFirmwareImage(), /*kept_address=*/nullptr, &main_window,
        TraceDestination{.fallback_folder = platform::posix::HomeDirectory().Path()});
  }

 private:
  sim::PtyBoxHost box_host_;
  std::thread serving_;
  platform::posix::PosixSerialDriver port_driver_;
  platform::SinglePortRegistry registry_;
  platform::posix::SystemClock clock_;
};

// The one machine of this process, for the signal handler; it can reach nothing else.
DemoMachine* signalled_machine = nullptr;

extern "C" void OnPullOutSignal(int /*signal*/) {
  if (signalled_machine != nullptr) {
    signalled_machine->PullOutBox();
  }
}

}  // namespace
}  // namespace tolvarine::gui

// The program itself; main runs it so that no exception can end it by an abort.
static int Run(int& argc, char* argv[]) {
  using tolvarine::gui::kDemoText;
  // Before the application object: the help needs no display.
  if (tolvarine::sim::AsksForHelp(argc, argv)) {
    return *tolvarine::sim::ParseSimCommandLine(argc, argv, std::cout, std::cerr, kDemoText).exit_code;
  }
  QApplication application(argc, argv);
  QApplication::setDesktopFileName(QStringLiteral("tolvarine"));
  // Qt has taken its own options out of argv; the rest choose the simulated box.
  const tolvarine::sim::SimCommandLine line =
      tolvarine::sim::ParseSimCommandLine(argc, argv, std::cout, std::cerr, kDemoText);
  if (line.exit_code) {
    return *line.exit_code;
  }
  tolvarine::ui::QtDialogHost host;
  tolvarine::gui::DemoMachine machine(line);
  if (!machine.Valid()) {
    std::cerr << "tolvarine-demo: " << machine.Error() << std::endl;
    return tolvarine::sim::kSimExitFailed;
  }
  std::cerr << "tolvarine-demo: the simulated box is on " << machine.PortPath() << std::endl;
  tolvarine::gui::signalled_machine = &machine;
  struct sigaction action {};
  action.sa_handler = tolvarine::gui::OnPullOutSignal;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGUSR1, &action, nullptr);

  tolvarine::UtilityApplication utility(
      host, [&machine](tolvarine::MainWindow& main_window) { return machine.MakeCommands(main_window); },
      tolvarine::MakeCommandThread);
  utility.InitInstance();
  ::signal(SIGUSR1, SIG_IGN);
  tolvarine::gui::signalled_machine = nullptr;
  return 0;
}

int main(int argc, char* argv[]) {
  // By reference: the application object keeps argc's address.
  return tolvarine::platform::RunAsLastResort("tolvarine-demo", [&argc, argv] { return Run(argc, argv); });
}
