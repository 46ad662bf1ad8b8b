#include "cli/terminal.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <array>

namespace tolvarine::cli {
namespace {

// A signal handler can reach nothing but a global.
volatile sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int /*signal*/) {
  interrupted = 1;
}

}  // namespace

struct InterruptCatcher::Previous {
  struct sigaction action {};
};

bool IsTerminal(StandardStream stream) {
  return ::isatty(stream == StandardStream::Input ? STDIN_FILENO : STDERR_FILENO) == 1;
}

// Every terminal the program meets on these systems takes the escape sequences.
LineRedrawMode::LineRedrawMode() = default;

bool LineEntered(bool terminal, std::chrono::milliseconds wait) {
  pollfd input{.fd = STDIN_FILENO, .events = POLLIN, .revents = 0};
  if (::poll(terminal ? &input : nullptr, terminal ? 1 : 0, static_cast<int>(wait.count())) <= 0) {
    return false;
  }
  std::array<char, 256> line{};
  return ::read(STDIN_FILENO, line.data(), line.size()) >= 0;
}

InterruptCatcher::InterruptCatcher() : previous_(std::make_unique<Previous>()) {
  interrupted = 0;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, &previous_->action);
}

InterruptCatcher::~InterruptCatcher() {
  ::sigaction(SIGINT, &previous_->action, nullptr);
}

bool InterruptCatcher::Caught() {
  return interrupted != 0;
}

}  // namespace tolvarine::cli
