#include "cli/cli_runner.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/check_report.h"
#include "cli/command.h"
#include "cli/command_outcomes.h"
#include "cli/exit_codes.h"
#include "cli/interrupt_signals.h"
#include "cli/port_example.h"
#include "cli/port_problem_report.h"
#include "cli/program_version.h"
#include "cli/shown_buttons_record.h"
#include "cli/stream_log_view.h"
#include "device/device_check.h"
#include "firmware/firmware_image.h"
#include "firmware/kept_bt_address.h"
#include "link/device_session.h"
#include "log/message_log.h"
#include "platform/single_port_registry.h"
#include "ui/headless_dialog.h"
#include "ui/headless_host.h"

namespace tolvarine::cli {
namespace {

constexpr const char* kDescription =
    "tolvarine-cli: the commands of the Tolvarine Utility from a terminal.\n"
    "Every command first runs Check Device as a click on its button would: it searches the serial ports for\n"
    "the box (only PATH with --port PATH) and reads its firmware version. The command itself runs only when\n"
    "the box was found.\n"
    "\n"
    "Standard output carries the message log: each message on a line of its own, exactly as the main\n"
    "window's list shows it, as it comes, and what a command's dialog shows that you asked to see (the\n"
    "settings, the capture's text, the update's result). Questions, hints, progress and errors go to\n"
    "standard error. With --json, standard output carries one JSON document with the run's facts instead,\n"
    "and everything else goes to standard error.\n"
    "\n"
    "ports lists the machine's serial ports and doctor says what stands between them and the program; they\n"
    "need no box.";

struct Subcommand {
  CLI::App* app = nullptr;
  std::unique_ptr<Command> command;
  std::string name;
};

// Check Device as a click on its button would run it, then the command when the box was found; a command
// about the machine runs at once. What is for people goes to `out`, and the facts of the run into `report`.
int RunCommand(Command& command, const std::optional<std::string>& port, platform::SystemParts& platform,
               std::ostream& out, std::ostream& err, nlohmann::ordered_json& report) {
  std::unique_ptr<platform::PortRegistry> single_port;
  if (port) {
    single_port = std::make_unique<platform::SinglePortRegistry>(*port);
  }
  MessageLog log;
  StreamLogView view(out);
  log.Attach(&view);
  // The run's claims on ports last as long as the session: from the first opening to the run's end.
  DeviceSession session(platform.driver, single_port ? *single_port : platform.registry, platform.clock, log);
  ui::HeadlessHost host;
  host.SetDefaultScript([&err](ui::HeadlessDialog& dialog) {
    err << dialog.Describe() << std::endl;
    static_cast<void>(dialog.PressCancel());
  });

  const KeptBtAddress kept_address(
      platform.state_directory != nullptr ? platform.state_directory->Path() : std::nullopt,
      platform.shared_files);
  const FirmwareImage& image = CarriedFirmwareImage();
  CheckDeviceResult check;
  if (command.WorksOnTheBox()) {
    ShownButtonsRecord buttons;
    check = CheckDevice(session, buttons, image);
    report["check"] = CheckReport(session, check, image);
  }
  int code = ExitCodeOf(check.outcome);
  if (check.Found() || !command.WorksOnTheBox()) {
    CommandContext context{.session = session,
                           .host = host,
                           .image = image,
                           .check = check,
                           .out = out,
                           .err = err,
                           .kept_address = kept_address,
                           .report = report,
                           .platform = platform};
    code = command.Run(context);
  }
  // What kept a port from the run, after the log's own lines; a search that found the box has forgotten
  // the ports that did not answer.
  ReportPortProblems(session.Link().Problems(), err, report);
  log.Detach(&view);
  return code;
}

// Whether --json was asked for, read from the words themselves: a command line the parser refuses gets its
// report too.
bool AsksForJson(int argc, const char* const* argv) {
  for (int i = 1; i < argc && std::string_view(argv[i]) != "--"; ++i) {
    if (std::string_view(argv[i]) == "--json") {
      return true;
    }
  }
  return false;
}

// The subcommand a command line names, for the report of one the parser refused; null when it names none.
nlohmann::ordered_json NamedCommand(int argc, const char* const* argv,
                                    const std::vector<Subcommand>& subcommands) {
  for (int i = 1; i < argc; ++i) {
    for (const Subcommand& sub : subcommands) {
      if (sub.name == argv[i]) {
        return sub.name;
      }
    }
  }
  return nullptr;
}

// What the program prints as its report: what the system reports of a port need not be UTF-8, and such bytes
// become U+FFFD rather than an error.
void PrintReport(std::ostream& out, const nlohmann::ordered_json& report) {
  out << report.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << std::endl;
}

}  // namespace

int RunCli(int argc, const char* const* argv, platform::SystemParts& platform, std::ostream& out,
           std::ostream& err, SignalsBeforeTheCommand signals) {
  CLI::App app(kDescription, "tolvarine-cli");
  app.set_version_flag("--version", ProgramVersionText());
  app.require_subcommand(1);

  const std::string exit_codes = ExitCodesFooter();
  std::optional<std::string> port;
  bool json = false;
  std::vector<Subcommand> subcommands;
  for (const CommandEntry& entry : AllCommands()) {
    Subcommand sub{.app = app.add_subcommand(std::string(entry.name), std::string(entry.description)),
                   .command = entry.make(),
                   .name = std::string(entry.name)};
    if (sub.command->WorksOnTheBox()) {
      sub.app
          ->add_option("--port", port,
                       std::string("The box's serial port, such as ") + PortExample() +
                           " or\nthe path tolvarine-sim prints: the only port\nthe search tries")
          ->type_name("PATH");
    }
    sub.app->add_flag("--json", json,
                      "Print one JSON document with the run's facts\non standard output; the log goes to "
                      "standard\nerror");
    sub.command->AddOptions(*sub.app);
    std::string footer = sub.app->get_footer();
    if (!footer.empty()) {
      footer += "\n\n";
    }
    footer += exit_codes;
    sub.app->footer(footer);
    subcommands.push_back(std::move(sub));
  }
  app.footer(exit_codes);  // only now: subcommands made earlier would take it as their own

  // A usage error is said on standard error, and with --json also in the report, before any port is touched.
  const bool json_asked = AsksForJson(argc, argv);
  const auto usage_error = [&](const nlohmann::ordered_json& command, const std::string& message) {
    if (json_asked) {
      PrintReport(out, {{"command", command},
                        {"usage_error", message},
                        {"exit_code", ExitCodeOf(RunOutcome::UsageError)}});
    }
    return ExitCodeOf(RunOutcome::UsageError);
  };
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // --help and --version end the run here too, with their text instead of a report.
    if (app.exit(error, out, err) == 0) {
      return ExitCodeOf(RunOutcome::HelpShown);
    }
    return usage_error(NamedCommand(argc, argv, subcommands), error.what());
  }
  const auto chosen = std::find_if(subcommands.begin(), subcommands.end(),
                                   [](const Subcommand& sub) { return sub.app->parsed(); });
  if (chosen == subcommands.end()) {
    return usage_error(nullptr, "a subcommand is required");  // require_subcommand has reported it
  }
  const std::string usage = chosen->command->UsageError();
  if (!usage.empty()) {
    err << "tolvarine-cli " << chosen->name << ": " << usage << std::endl;
    return usage_error(chosen->name, usage);
  }
  if (port) {
    if (!platform.driver.DevicePath(*port)) {
      const std::string message = "--port " + *port + ": not a port name this system can open";
      err << "tolvarine-cli " << chosen->name << ": " << message << std::endl;
      return usage_error(chosen->name, message);
    }
  }
  if (signals == SignalsBeforeTheCommand::EndTheRun) {
    EndRunAtOnceOnSignals(chosen->name, json, ExitCodeOf(RunOutcome::StoppedBeforeAnyChange));
  }
  nlohmann::ordered_json report = {{"command", chosen->name}};
  // With --json, standard output is the report's alone.
  const int code = RunCommand(*chosen->command, port, platform, json ? err : out, err, report);
  if (json) {
    report["exit_code"] = code;
    PrintReport(out, report);
  }
  return code;
}

}  // namespace tolvarine::cli
