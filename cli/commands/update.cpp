// update: Update Firmware. The warning dialog is shown on standard error and answered by --yes, by the user
// at a terminal, or else with Cancel; the result dialog's text follows the log. While the blocks are written,
// a progress line shows on standard error when that is a terminal.
#include <CLI/CLI.hpp>
#include <array>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "cli/command_outcomes.h"
#include "cli/commands/commands.h"
#include "cli/commands/signalled_stop.h"
#include "cli/commands/update_progress.h"
#include "cli/port_example.h"
#include "cli/terminal.h"
#include "firmware/firmware_ids.h"
#include "firmware/firmware_update.h"
#include "firmware/update_command.h"
#include "link/device_session.h"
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

// Where the written address came from, as the report says it.
const char* OriginWord(BtAddressOrigin origin) {
  switch (origin) {
    case BtAddressOrigin::Box:
      return "box";
    case BtAddressOrigin::Kept:
      return "kept";
    case BtAddressOrigin::Assigned:
      break;
  }
  return "assigned";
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
        "Ctrl-C, SIGTERM or SIGHUP before the erase cancels (exit code 3) and restarts the box into its\n"
        "firmware. From the erase on, the first Ctrl-C only warns: stopping then leaves the box without\n"
        "firmware until the next update. A second Ctrl-C, SIGTERM or SIGHUP stops at once (exit code 130).\n"
        "While the box verifies its new firmware a signal is answered with a line: the update finishes\n"
        "first.\n"
        "\n"
        "Example:\n"
        "  tolvarine-cli update --port " +
        std::string(PortExample()) + " --yes --json");
  }

  int Run(CommandContext& context) override {
    bool confirmed = false;
    // Only once the user has said yes: at the question, Ctrl-C still ends the program as anywhere else.
    InterruptSignals signals;
    context.host.Expect(kUpdateWarningTemplate, [&](ui::HeadlessDialog& dialog) {
      context.err << dialog.Describe() << std::endl;
      confirmed = yes_ || (IsTerminal(StandardStream::Input) && UserSaysYes(context.err));
      if (confirmed) {
        signals.Catch();
      }
      static_cast<void>(dialog.Click(confirmed ? kUpdateWarningOkButton : ui::kIdCancel));
    });
    context.host.Expect(kUpdateResultTemplate, [&](ui::HeadlessDialog& dialog) {
      context.out << dialog.Text(kResultText) << std::endl;
      static_cast<void>(dialog.PressOk());
    });

    const LineRedrawMode redraw_mode;
    UpdateProgress progress(context.err, context.session.Clock(), redraw_mode.Redraw());
    if (IsTerminal(StandardStream::Error)) {
      context.session.Progress().ListenToBlocksWritten(
          [&progress](int done, int total) { progress.Report(done, total); });
    }
    SignalledStop stop(signals, context.err);
    const UpdateResult result = UpdateFirmware(context.session, context.host, context.image,
                                               {.kept_address = &context.kept_address, .stop = &stop});
    context.session.Progress().ListenToBlocksWritten(nullptr);
    progress.Finish();

    if (result.outcome == UpdateOutcome::Cancelled) {
      context.err << "tolvarine-cli update: cancelled before the erase; the box keeps its firmware"
                  << std::endl;
    } else if (result.outcome == UpdateOutcome::Stopped) {
      context.err << "tolvarine-cli update: stopped; the box has no firmware until the next update"
                  << std::endl;
    }
    signals.StopFinished();
    const UpdateOutcomeMeaning meaning = MeaningOf(result.outcome);
    const bool done = result.outcome == UpdateOutcome::Done;
    context.report["update"] = {
        {"outcome", meaning.word},
        {"passes", result.passes},
        {"bt_address",
         done ? nlohmann::ordered_json(AddressText(result.bt_address)) : nlohmann::ordered_json()},
        {"bt_address_from",
         done ? nlohmann::ordered_json(OriginWord(result.bt_address_origin)) : nlohmann::ordered_json()},
    };
    return meaning.exit_code;
  }

 private:
  bool yes_ = false;
};

}  // namespace

std::unique_ptr<Command> MakeUpdateCommand() {
  return std::make_unique<UpdateCommand>();
}

}  // namespace tolvarine::cli
