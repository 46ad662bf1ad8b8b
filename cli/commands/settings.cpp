// settings: Setting, with the settings dialog played from the command line: it is shown on standard output,
// the requested changes are made through its controls, and OK writes them to the box.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <string>
#include <vector>

#include "cli/commands/commands.h"
#include "cli/exit_codes.h"
#include "cli/settings_script.h"
#include "link/device_session.h"
#include "log/message_log.h"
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

class SettingsCommand final : public Command {
 public:
  void AddOptions(CLI::App& subcommand) override {
    subcommand
        .add_option("--set", assignments_,
                    "Set a setting as its control in the settings\ndialog would; repeatable (see below)")
        ->type_name("FIELD=VALUE");
    subcommand.add_flag("--defaults", defaults_, "Press \"Set to Default\" first, before any --set");
    subcommand.footer(
        "The dialog's settings are shown on standard output, one per line. Without --set or --defaults they "
        "are\n"
        "only shown, and the dialog is cancelled (exit code 0).\n"
        "VALUE is 0 or 1 for a check box, and a position or an item's text for a list. FIELD is one of:\n" +
        FieldLines());
  }

  std::string UsageError() override {
    SettingsRequestParse parsed = ParseSettingsRequest(assignments_, defaults_);
    if (!parsed.request) {
      return parsed.error;
    }
    request_ = std::move(*parsed.request);
    return {};
  }

  int Run(CommandContext& context) override {
    const bool changes_asked = request_.EndsWithOk();
    SettingsScript script(std::move(request_),
                          [&context](const std::string& line) { context.out << line << '\n'; });
    bool dialog_opened = false;
    context.host.Expect(kSettingsTemplate, [&](ui::HeadlessDialog& dialog) {
      dialog_opened = true;
      script(dialog);
      context.out.flush();
    });
    MessageLog& log = context.session.log;
    const int mark = log.LineCount();
    OnSetting(context.session, context.host);

    if (!dialog_opened) {
      return kExitFailed;  // the settings could not be read; the log says why
    }
    if (!script.Error().empty()) {
      context.err << "tolvarine-cli settings: " << script.Error() << std::endl;
      return kExitFailed;
    }
    if (!changes_asked) {
      return kExitSuccess;
    }
    // The command's own verdict on the writes is its log line.
    const auto& lines = log.Lines();
    const bool written =
        std::find(lines.begin() + mark, lines.end(), " Set parameters successfully") != lines.end();
    return written ? kExitSuccess : kExitFailed;
  }

 private:
  std::vector<std::string> assignments_;
  bool defaults_ = false;
  SettingsRequest request_;
};

}  // namespace

std::unique_ptr<Command> MakeSettingsCommand() {
  return std::make_unique<SettingsCommand>();
}

}  // namespace tolvarine::cli
