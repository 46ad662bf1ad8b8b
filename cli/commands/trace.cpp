// trace: Debug Trace. The capture dialog's text is shown on standard output when it opens; the capture then
// runs for
// --seconds, or until Enter or Ctrl-C at a terminal, and stops as OK would.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>

#include "cli/commands/commands.h"
#include "cli/exit_codes.h"
#include "cli/terminal.h"
#include "link/device_session.h"
#include "platform/clock.h"
#include "trace/debug_trace_command.h"
#include "trace/trace_capture_dialog.h"
#include "trace/trace_ids.h"
#include "ui/headless_dialog.h"
#include "ui/headless_host.h"

namespace tolvarine::cli {
namespace {

// How often the wait looks at the time and at Ctrl-C.
constexpr std::chrono::milliseconds kPoll{100};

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
    terminal_ = IsTerminal(StandardStream::Input);
    if (!seconds_ && !terminal_) {
      return "--seconds N is needed when standard input is not a terminal";
    }
    return {};
  }

  int Run(CommandContext& context) override {
    bool capturing = false;
    context.host.Expect(kTraceCaptureTemplate, [&](ui::HeadlessDialog& dialog) {
      context.out << dialog.Describe() << std::flush;
      capturing = dialog.Text(kTraceMessageText) == TraceCaptureDialog::kStartedText;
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
