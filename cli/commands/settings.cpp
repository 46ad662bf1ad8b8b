// settings: Setting, with the settings dialog played from the command line: it is shown on standard output,
// the requested changes are made through its controls, and OK writes them to the box. --save keeps what the
// dialog showed in a file; --load applies such a file as if each of its settings had been given with --set.
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/command_outcomes.h"
#include "cli/commands/commands.h"
#include "cli/interrupt_signals.h"
#include "cli/settings_file.h"
#include "cli/settings_script.h"
#include "link/device_session.h"
#include "settings/parameter_block.h"
#include "settings/setting_command.h"
#include "settings/settings_ids.h"
#include "ui/headless_dialog.h"
#include "ui/headless_host.h"

namespace tolvarine::cli {
namespace {

// The fields --set takes, a few to a line.
std::string FieldLines() {
  std::string lines;
  std::string line = " ";
  for (const ParameterField& field : ParameterFields()) {
    if (line.size() + field.cli_name.size() > 100) {
      lines += line + "\n";
      line = " ";
    }
    line += " " + std::string(field.cli_name);
  }
  return lines + line + "\n";
}

nlohmann::ordered_json SettingsReport(const std::vector<SettingRow>& rows) {
  nlohmann::ordered_json settings = nlohmann::ordered_json::object();
  for (const SettingRow& row : rows) {
    settings[std::string(row.field->cli_name)] = {
        {"value", row.value}, {"text", row.shown}, {"changeable", row.enabled}};
  }
  return settings;
}

// The settings written, by the names --set takes, in the order they were.
nlohmann::ordered_json WrittenNames(const std::vector<ParameterId>& written) {
  nlohmann::ordered_json names = nlohmann::ordered_json::array();
  for (const ParameterId id : written) {
    for (const ParameterField& field : ParameterFields()) {
      if (field.id == id) {
        names.push_back(std::string(field.cli_name));
      }
    }
  }
  return names;
}

class SettingsCommand final : public Command {
 public:
  void AddOptions(CLI::App& subcommand) override {
    subcommand
        .add_option("--set", assignments_,
                    "Set a setting as its control in the settings\ndialog would; repeatable (see below)")
        ->type_name("FIELD=VALUE");
    subcommand.add_flag("--defaults", defaults_, "Press \"Set to Default\" first, before any --set");
    subcommand.add_option("--save", save_path_, "Write the settings as read to FILE (JSON)")
        ->type_name("FILE");
    subcommand
        .add_option("--load", load_path_,
                    "Apply the settings a --save FILE holds, as\n--set would, before any --set")
        ->type_name("FILE");
    subcommand.footer(
        "The dialog's settings are shown on standard output, one per line. Without --set, --defaults or\n"
        "--load they are only shown, and the dialog is cancelled (exit code 0).\n"
        "VALUE is 0 or 1 for a check box, and a position or an item's text for a list. FIELD is one of:\n" +
        FieldLines() +
        "\n"
        "--save writes the settings the box holds before any change, with the firmware version they came\n"
        "from. --load checks the whole file before the box is touched (exit code 2 when it is no settings\n"
        "backup, names an unknown setting or holds a value the setting cannot take); a setting the dialog\n"
        "keeps disabled on this firmware is left as it is, with a note on standard error.\n"
        "\n"
        "Examples:\n"
        "  tolvarine-cli settings --set callerid=0 --set offhook_pwr_index=Strongest\n"
        "  tolvarine-cli settings --save box.json\n"
        "  tolvarine-cli settings --load box.json");
  }

  std::string UsageError() override {
    SettingsRequestParse parsed = ParseSettingsRequest(assignments_, defaults_);
    if (!parsed.request) {
      return parsed.error;
    }
    request_ = std::move(*parsed.request);
    if (!save_path_.empty()) {
      if (std::string problem = SaveTargetProblem(save_path_); !problem.empty()) {
        return problem;
      }
    }
    if (!load_path_.empty()) {
      SettingsFileRead loaded = ReadSettingsFile(load_path_);
      if (!loaded.error.empty()) {
        return loaded.error;
      }
      // After Set to Default, before the changes named one by one, which win.
      request_.changes.insert(request_.changes.begin(), loaded.changes.begin(), loaded.changes.end());
      request_.restoring = true;
    }
    return {};
  }

  int Run(CommandContext& context) override {
    const bool changes_asked = request_.EndsWithOk();
    DeviceSession& session = context.session;
    SettingsScript script(
        std::move(request_), [&context](const std::string& line) { context.out << line << '\n'; },
        [&](const std::vector<SettingRow>& rows, std::string& error) {
          context.report["settings"] = SettingsReport(rows);
          if (!save_path_.empty()) {
            error = WriteSettingsFile(save_path_, SettingsFileText(rows, session.Firmware().Version()));
          }
          return error.empty();
        });
    context.host.Expect(kSettingsTemplate, [&](ui::HeadlessDialog& dialog) {
      script(dialog);
      context.out.flush();
    });
    // A signal stops the writes between two of them, never inside one.
    InterruptSignals signals;
    signals.Catch();
    const SettingResult result = RunSetting(session, context.host, [&signals] { return signals.Any(); });

    for (const std::string& note : script.Notes()) {
      context.err << "tolvarine-cli settings: " << load_path_ << ": " << note << std::endl;
    }
    if (!script.Error().empty()) {
      context.err << "tolvarine-cli settings: " << script.Error() << std::endl;
      return ExitCodeOf(RunOutcome::NotCarriedOut);
    }
    // Without a dialog the log says why; without changes asked the settings were only shown.
    if (!result.DialogShown() || !changes_asked) {
      return ExitCodeOf(result.outcome);
    }
    context.report["written"] = result.outcome == SettingOutcome::Written;
    context.report["written_settings"] = WrittenNames(result.written);
    // Only a signal stops the writes.
    if (result.outcome == SettingOutcome::Stopped) {
      context.err << "tolvarine-cli settings: stopped by a signal; written: "
                  << WrittenNames(result.written).dump() << ", the other changes were not" << std::endl;
    }
    if (result.outcome == SettingOutcome::Cancelled) {
      if (!signals.Any()) {
        return ExitCodeOf(RunOutcome::NotCarriedOut);  // the changes asked for were not made
      }
      context.err << "tolvarine-cli settings: stopped by a signal before any setting was written"
                  << std::endl;
      return ExitCodeOf(RunOutcome::StoppedBeforeAnyChange);
    }
    return ExitCodeOf(result.outcome);
  }

 private:
  std::vector<std::string> assignments_;
  bool defaults_ = false;
  std::string save_path_;
  std::string load_path_;
  SettingsRequest request_;
};

}  // namespace

std::unique_ptr<Command> MakeSettingsCommand() {
  return std::make_unique<SettingsCommand>();
}

}  // namespace tolvarine::cli
