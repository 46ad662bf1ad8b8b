// trace: Debug Trace. The capture dialog's text is shown on standard output when it opens; the capture then
// runs for --seconds, or until Enter or Ctrl-C at a terminal, and stops as OK would. --follow shows the box's
// bytes as they come.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>

#include "cli/command_outcomes.h"
#include "cli/commands/commands.h"
#include "cli/followed_output.h"
#include "cli/interrupt_signals.h"
#include "cli/terminal.h"
#include "link/device_session.h"
#include "platform/clock.h"
#include "platform/utf8_path.h"
#include "trace/debug_trace_command.h"
#include "trace/trace_capture_dialog.h"
#include "trace/trace_ids.h"
#include "ui/headless_dialog.h"
#include "ui/headless_host.h"

namespace tolvarine::cli {
namespace {

// How often the wait looks at the time and at Ctrl-C.
constexpr std::chrono::milliseconds kPoll{100};

// A script reading the report finds the file wherever it runs from.
std::string FullPath(const std::string& file) {
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(platform::PathFromUtf8(file), error);
  return error ? file : platform::Utf8FromPath(full);
}

class TraceCommand final : public Command {
 public:
  void AddOptions(CLI::App& subcommand) override {
    subcommand.add_option("--seconds", seconds_text_, "Stop the capture after N seconds (0 or more)")
        ->type_name("N");
    subcommand
        .add_option("--output", file_,
                    "Capture into FILE instead of Tolvarine.trace\nin the current directory")
        ->type_name("FILE");
    subcommand.add_flag("--follow", follow_,
                        "Also show the box's bytes as they arrive:\nprintable text as it is, other bytes "
                        "as \\xHH");
    subcommand.footer(
        "The box's debug output goes, byte for byte, into Tolvarine.trace in the current directory (or\n"
        "FILE), which each capture creates anew. At a terminal, Enter or Ctrl-C stops the capture, sooner\n"
        "than --seconds if given; elsewhere --seconds is needed. --follow writes the bytes to standard\n"
        "output too (to standard error with --json) while they are captured.\n"
        "\n"
        "Examples:\n"
        "  tolvarine-cli trace --seconds 60 --output box.trace\n"
        "  tolvarine-cli trace --follow");
  }

  std::string UsageError() override {
    if (seconds_text_) {
      const std::string& text = *seconds_text_;
      int seconds = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
      if (error == std::errc() && end == text.data() + text.size() && seconds < 0) {
        return "--seconds " + text + ": the number of seconds must be 0 or more";
      }
      if (error == std::errc::result_out_of_range) {
        return "--seconds " + text + ": the number of seconds must be at most 2147483647";
      }
      if (error != std::errc() || end != text.data() + text.size()) {
        return "--seconds " + text + ": the number of seconds must be a whole number, 0 or more";
      }
      seconds_ = seconds;
    }
    terminal_ = IsTerminal(StandardStream::Input);
    if (!seconds_ && !terminal_) {
      return "--seconds N is needed when standard input is not a terminal";
    }
    if (file_.empty()) {
      return "--output needs a file name";
    }
    return {};
  }

  int Run(CommandContext& context) override {
    // Any of them, at any moment of the command, ends the capture as its OK does: "/q" sent, the file closed
    // with what it holds.
    signals_.Catch();
    FollowedOutput followed(context.out);
    TraceDestination destination{.file = file_};
    if (follow_) {
      destination.tap = [&followed](std::span<const std::uint8_t> bytes) { followed.Bytes(bytes); };
    }
    context.host.Expect(kTraceCaptureTemplate, [&](ui::HeadlessDialog& dialog) {
      const bool capturing = dialog.Text(kTraceMessageText) == TraceCaptureDialog::kStartedText;
      // The dialog's text names the usual file whatever the capture goes into.
      if (capturing && file_ != TraceFile::kName) {
        context.err << "tolvarine-cli trace: capturing into " << file_ << std::endl;
      }
      followed.Begin(dialog.Describe());
      if (capturing) {
        WaitForStop(context.session.Clock());
      }
      static_cast<void>(dialog.PressOk());
      // The capture has stopped: the log's lines that follow start on a line of their own.
      followed.End();
    });
    const TraceResult result = RunDebugTrace(context.session, context.host, destination);
    // The count is what the file holds: a full disk makes it fewer than the box sent, and a failure.
    context.report["trace"] = {
        {"file", FullPath(result.file)},
        {"capturing", result.CaptureRan()},
        {"bytes", result.bytes_in_file},
        {"write_error", result.write_error ? nlohmann::ordered_json(result.write_error.message())
                                           : nlohmann::ordered_json()}};
    // The log has said the rest: a port that did not open, a file that could not be made or filled.
    return ExitCodeOf(result.outcome);
  }

 private:
  void WaitForStop(platform::Clock& clock) const {
    const std::uint32_t start = clock.TickCount();
    while (!signals_.Any()) {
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

  std::optional<std::string> seconds_text_;
  std::optional<int> seconds_;
  std::string file_ = TraceFile::kName;
  bool follow_ = false;
  bool terminal_ = false;
  InterruptSignals signals_;
};

}  // namespace

std::unique_ptr<Command> MakeTraceCommand() {
  return std::make_unique<TraceCommand>();
}

}  // namespace tolvarine::cli
