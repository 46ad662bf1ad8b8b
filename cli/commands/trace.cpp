// trace: Debug Trace. The capture dialog's text is shown on standard output when it opens; the capture then
// runs for
// --seconds, or until Enter or Ctrl-C at a terminal, and stops as OK would.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>

#include "cli/commands/commands.h"
#include "cli/exit_codes.h"
#include "link/device_session.h"
#include "platform/clock.h"
#include "trace/aec_dlg.h"
#include "trace/debug_trace_command.h"
#include "trace/trace_ids.h"
#include "ui/headless_dialog.h"
#include "ui/headless_host.h"

namespace tolvarine::cli {
namespace {

// How often the wait looks at the time and at Ctrl-C.
constexpr std::chrono::milliseconds kPoll{100};

volatile sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int /*signal*/) {
  interrupted = 1;
}

// While it lives, Ctrl-C ends the wait instead of the program, so that the box is still told to stop and the
// count is still logged.
class InterruptCatcher {
 public:
  InterruptCatcher() {
    interrupted = 0;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, &previous_);
  }
  ~InterruptCatcher() { ::sigaction(SIGINT, &previous_, nullptr); }
  InterruptCatcher(const InterruptCatcher&) = delete;
  InterruptCatcher& operator=(const InterruptCatcher&) = delete;

  [[nodiscard]] static bool Caught() { return interrupted != 0; }

 private:
  struct sigaction previous_ {};
};

bool StandardInputIsTerminal() {
  return ::isatty(STDIN_FILENO) == 1;
}

// Waits up to `wait` of real time, and at a terminal for a line (or the input's end), which it takes; true
// when a line came. Ctrl-C ends the wait early. The capture's time itself is told by the session's clock.
bool LineEntered(bool terminal, std::chrono::milliseconds wait) {
  pollfd input{.fd = STDIN_FILENO, .events = POLLIN, .revents = 0};
  if (::poll(terminal ? &input : nullptr, terminal ? 1 : 0, static_cast<int>(wait.count())) <= 0) {
    return false;
  }
  std::array<char, 256> line{};
  return ::read(STDIN_FILENO, line.data(), line.size()) >= 0;
}

class TraceCommand final : public Command {
 public:
  void AddOptions(CLI::App& subcommand) override {
    subcommand.add_option("--seconds", seconds_, "Stop the capture after N seconds")
        ->check(CLI::PositiveNumber);
    subcommand.footer(
        "The box's debug output goes, byte for byte, into Tolvarine.trace in the current directory,\n"
        "which each capture creates anew. At a terminal, Enter or Ctrl-C stops the capture, sooner\n"
        "than --seconds if given; elsewhere --seconds is needed.");
  }

  std::string UsageError() override {
    terminal_ = StandardInputIsTerminal();
    if (!seconds_ && !terminal_) {
      return "--seconds N is needed when standard input is not a terminal";
    }
    return {};
  }

  int Run(CommandContext& context) override {
    bool capturing = false;
    context.host.Expect(kAecDlgTemplate, [&](ui::HeadlessDialog& dialog) {
      context.out << dialog.Describe() << std::flush;
      capturing = dialog.Text(kTraceMessageText) == AecDlg::kStartedText;
      if (capturing) {
        WaitForStop(context.session.clock);
      }
      static_cast<void>(dialog.PressOk());
    });
    OnDebugTrace(context.session, context.host);
    // The log has said the rest: a port that did not open, a file that could not be made.
    return capturing ? kExitSuccess : kExitFailed;
  }

 private:
  void WaitForStop(platform::Clock& clock) const {
    const InterruptCatcher interrupt;
    const std::uint32_t start = clock.TickCount();
    while (!InterruptCatcher::Caught()) {
      std::chrono::milliseconds wait = kPoll;
      if (seconds_) {
        // Tick counts wrap; their difference does not mind.
        const std::chrono::milliseconds elapsed{clock.TickCount() - start};
        const std::chrono::milliseconds limit{std::int64_t{*seconds_} * 1000};
        if (elapsed >= limit) {
          return;
        }
        wait = std::min(wait, limit - elapsed);
      }
      if (LineEntered(terminal_, wait)) {
        return;
      }
    }
  }

  std::optional<int> seconds_;
  bool terminal_ = false;
};

}  // namespace

std::unique_ptr<Command> MakeTraceCommand() {
  return std::make_unique<TraceCommand>();
}

}  // namespace tolvarine::cli
