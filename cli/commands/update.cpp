// update: Update Firmware. The warning dialog is shown on standard error and answered by --yes, by the user
// at a terminal, or else with Cancel; the result dialog's text follows the log. While the blocks are written,
// a progress line shows on standard error when that is a terminal.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "cli/commands/commands.h"
#include "cli/commands/signalled_stop.h"
#include "cli/commands/update_progress.h"
#include "cli/exit_codes.h"
#include "cli/port_example.h"
#include "cli/terminal.h"
#include "firmware/firmware_ids.h"
#include "firmware/firmware_update.h"
#include "firmware/update_command.h"
#include "firmware/update_result_dialog.h"
#include "link/device_session.h"
#include "log/message_log.h"
#include "ui/headless_dialog.h"
#include "ui/headless_host.h"

namespace tolvarine::cli {
namespace {

// Asks at the terminal; only an answer beginning with y or Y goes on.
bool UserSaysYes(std::ostream& err) {
  err << "Continue with the firmware update? [y/N] " << std::flush;
  std::string answer;
  if (!std::getline(std::cin, answer)) {
    return false;
  }
  return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y');
}

// The box's address as people write it, most significant byte first; the session keeps it the other way.
std::string AddressText(const std::array<std::uint8_t, 6>& address) {
  char text[18];
  std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", address[5], address[4], address[3],
                address[2], address[1], address[0]);
  return text;
}

// How many passes the update ran, from its log lines since `mark`: one, and one more for each retry.
int PassesSince(const MessageLog& log, int mark) {
  const auto& lines = log.Lines();
  const auto from = lines.begin() + mark;
  if (std::find(from, lines.end(), " Start the programming: ") == lines.end()) {
    return 0;
  }
  return 1 + static_cast<int>(std::count_if(from, lines.end(), [](const std::string& line) {
           return line.starts_with(" Keep trying.");
         }));
}

class UpdateCommand final : public Command {
 public:
  void AddOptions(CLI::App& subcommand) override {
    subcommand.add_flag("--yes", yes_, "Answer the warning dialog with OK without asking");
    subcommand.footer(
        "The update clears the box's pairings and settings, so the warning dialog asks first:\n"
        "--yes answers it with OK; otherwise the question is put at the terminal, and without a\n"
        "terminal the update is cancelled (exit code 3). Exit code 0 when the box was programmed and\n"
        "verified, 1 when the update failed.\n"
        "Ctrl-C before the erase cancels (exit code 3) and restarts the box into its firmware. From the\n"
        "erase on, the first Ctrl-C only warns: stopping then leaves the box without firmware until the\n"
        "next update. A second Ctrl-C, or SIGTERM, stops at once (exit code 130).\n"
        "\n"
        "Example:\n"
        "  tolvarine-cli update --port " +
        std::string(PortExample()) + " --yes --json");
  }

  int Run(CommandContext& context) override {
    bool confirmed = false;
    // Only once the user has said yes: at the question, Ctrl-C still ends the program as anywhere else.
    InterruptSignals signals;
    std::string result_text;
    context.host.Expect(kUpdateWarningTemplate, [&](ui::HeadlessDialog& dialog) {
      context.err << dialog.Describe() << std::endl;
      confirmed = yes_ || (IsTerminal(StandardStream::Input) && UserSaysYes(context.err));
      if (confirmed) {
        signals.Catch();
      }
      static_cast<void>(dialog.Click(confirmed ? kUpdateWarningOkButton : ui::kIdCancel));
    });
    context.host.Expect(kUpdateResultTemplate, [&](ui::HeadlessDialog& dialog) {
      result_text = dialog.Text(kResultText);
      context.out << result_text << std::endl;
      static_cast<void>(dialog.PressOk());
    });

    const LineRedrawMode redraw_mode;
    UpdateProgress progress(context.err, context.session.Clock(), redraw_mode.Redraw());
    if (IsTerminal(StandardStream::Error)) {
      context.session.Progress().ListenToBlocksWritten(
          [&progress](int done, int total) { progress.Report(done, total); });
    }
    SignalledStop stop(signals, context.err);
    const int mark = context.session.Log().LineCount();
    OnUpdateFirmware(context.session, context.host, context.image,
                     {.kept_address = &context.kept_address, .stop = &stop});
    context.session.Progress().ListenToBlocksWritten(nullptr);
    progress.Finish();

    const int code = ExitCode(confirmed, stop, result_text, context.err);
    signals.StopFinished();
    const bool done = code == kExitSuccess;
    context.report["update"] = {
        {"outcome", Outcome(code)},
        {"passes", PassesSince(context.session.Log(), mark)},
        {"bt_address", done ? nlohmann::ordered_json(AddressText(context.session.BtAddress().Bytes()))
                            : nlohmann::ordered_json()},
        {"bt_address_from",
         done ? nlohmann::ordered_json(context.session.BtAddress().BelongsToBox() ? "box" : "assigned")
              : nlohmann::ordered_json()},
    };
    return code;
  }

 private:
  static const char* Outcome(int code) {
    switch (code) {
      case kExitSuccess:
        return "done";
      case kExitCancelled:
        return "cancelled";
      case kExitInterrupted:
        return "stopped";
      default:
        return "failed";
    }
  }

  static int ExitCode(bool confirmed, const SignalledStop& stop, const std::string& result_text,
                      std::ostream& err) {
    if (!confirmed) {
      return kExitCancelled;
    }
    if (stop.StoppedAt() == UpdateStage::BoxIntact) {
      err << "tolvarine-cli update: cancelled before the erase; the box keeps its firmware" << std::endl;
      return kExitCancelled;
    }
    if (stop.StoppedAt() == UpdateStage::BoxWithoutFirmware) {
      err << "tolvarine-cli update: stopped; the box has no firmware until the next update" << std::endl;
      return kExitInterrupted;
    }
    return result_text == UpdateResultDialog::kDoneText ? kExitSuccess : kExitFailed;
  }

  bool yes_ = false;
};

}  // namespace

std::unique_ptr<Command> MakeUpdateCommand() {
  return std::make_unique<UpdateCommand>();
}

}  // namespace tolvarine::cli
