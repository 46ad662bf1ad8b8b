// tolvarine-sim: the simulated box on a pseudo-terminal. Prints the port's path, then serves the box until a
// signal ends it or the box vanishes.
#include <signal.h>
#include <sys/prctl.h>

#include <iostream>
#include <utility>

#include "platform/last_resort.h"
#include "sim/pty/pty_box_host.h"
#include "sim/pty/sim_command_line.h"

namespace {

// The one host of this process, for the signal handlers; they can reach nothing else.
tolvarine::sim::PtyBoxHost* signalled_host = nullptr;

extern "C" void OnStopSignal(int /*signal*/) {
  if (signalled_host != nullptr) {
    signalled_host->RequestStop();
  }
}

extern "C" void OnVanishSignal(int /*signal*/) {
  if (signalled_host != nullptr) {
    signalled_host->RequestVanish();
  }
}

void Handle(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal_number, &action, nullptr);
}

}  // namespace

// The program itself; main runs it so that no exception can end it by an abort.
static int Run(int argc, char* argv[]) {
  using tolvarine::sim::PtyBoxHost;
  tolvarine::sim::SimCommandLine line = tolvarine::sim::ParseSimCommandLine(argc, argv, std::cout, std::cerr);
  if (line.exit_code) {
    return *line.exit_code;
  }

  PtyBoxHost host(std::move(line.box), tolvarine::sim::HostOptionsFor(line, "tolvarine-sim"));
  if (!host.Valid()) {
    std::cerr << "tolvarine-sim: " << host.Error() << std::endl;
    return tolvarine::sim::kSimExitFailed;
  }

  // Bytes are due every 10 microseconds at 1,000,000 baud: wake-ups as close to their instants as the kernel
  // allows.
  ::prctl(PR_SET_TIMERSLACK, 1UL);
  ::signal(SIGPIPE, SIG_IGN);
  signalled_host = &host;
  Handle(SIGINT, OnStopSignal);
  Handle(SIGTERM, OnStopSignal);
  Handle(SIGUSR1, OnVanishSignal);

  std::cout << host.PortPath() << std::endl;
  const PtyBoxHost::Ending ending = host.Run();
  signalled_host = nullptr;
  if (ending == PtyBoxHost::Ending::Failed) {
    std::cerr << "tolvarine-sim: " << host.Error() << std::endl;
    return tolvarine::sim::kSimExitFailed;
  }
  return tolvarine::sim::kSimExitOk;
}

int main(int argc, char* argv[]) {
  return tolvarine::platform::RunAsLastResort("tolvarine-sim", [argc, argv] { return Run(argc, argv); });
}
