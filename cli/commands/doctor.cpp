// doctor: what stands between the machine's serial ports and the program, for the user to act on or to
// attach when asking for help. Each port is claimed, opened and given up again at once; nothing is sent.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>

#include "cli/cli_runner.h"
#include "cli/command_outcomes.h"
#include "cli/commands/commands.h"
#include "cli/doctor/doctor_report.h"
#include "cli/doctor/doctor_text.h"
#include "cli/doctor/port_checkup.h"
#include "cli/doctor/whole_file.h"
#include "cli/port_example.h"
#include "cli/program_version.h"
#include "platform/utf8_path.h"

namespace tolvarine::cli {
namespace {

class DoctorCommand final : public Command {
 public:
  [[nodiscard]] bool WorksOnTheBox() const override { return false; }

  void AddOptions(CLI::App& subcommand) override {
    subcommand
        .add_option("--port", port_,
                    std::string("Look only at this port, such as ") + PortExample() +
                        "\nor the path tolvarine-sim prints")
        ->type_name("PATH");
    subcommand
        .add_option("--report", report_file_,
                    "Also write the findings, with the program's and\nthe system's versions, into FILE, to "
                    "attach\nwhen asking for help")
        ->type_name("FILE");
    subcommand.footer(
        "For each serial port the system lists (only PATH with --port): what the system knows of it\n"
        "(driver, USB vendor:product, serial number, stable name), whether the box may be on it (a USB\n"
        "device, or the port named), whether this user may open it (it is claimed, opened, closed and given\n"
        "up again at once; nothing is sent), what is in the way and who holds it, what else would take it\n"
        "(a modem manager, a braille display driver), the USB adapter's latency timer, and what to do. The\n"
        "report holds nothing of the machine's or the user's names beyond the ports; it is written whole or\n"
        "not at all.\n"
        "\n"
        "Exit code 0 when a port the box may be on is usable, 4 when there are such ports and none is\n"
        "usable, 5 when there is none (1 when the report cannot be written).\n"
        "\n"
        "Examples:\n"
        "  tolvarine-cli doctor\n"
        "  tolvarine-cli doctor --report tolvarine-doctor.txt");
  }

  int Run(CommandContext& context) override {
    platform::SystemParts& platform = context.platform;
    if (port_ && !platform.driver.DevicePath(*port_)) {
      context.err << "tolvarine-cli doctor: --port " << *port_ << ": not a port name this system can open"
                  << std::endl;
      return ExitCodeOf(RunOutcome::UsageError);
    }
    const MachineCheckup machine = CheckUpMachine(
        {.driver = platform.driver, .registry = platform.registry, .survey = platform.survey}, port_);
    const std::string version = ProgramVersionText();
    const std::string text = DoctorText(machine, version);
    context.out << text << std::flush;
    nlohmann::ordered_json& report = context.report["doctor"] = DoctorReport(machine, version);
    int code = MeaningOf(machine.Verdict()).exit_code;
    if (report_file_) {
      const std::filesystem::path path = platform::PathFromUtf8(*report_file_);
      const std::string failure = WriteFileWhole(path, text);
      if (failure.empty()) {
        std::error_code error;
        const std::filesystem::path full = std::filesystem::absolute(path, error);
        const std::string shown = error ? *report_file_ : platform::Utf8FromPath(full);
        report["report_file"] = shown;
        context.err << "tolvarine-cli doctor: the report is in " << shown << std::endl;
      } else {
        report["report_file"] = nullptr;
        context.err << "tolvarine-cli doctor: " << *report_file_ << ": cannot be written: " << failure
                    << std::endl;
        code = ExitCodeOf(RunOutcome::NotCarriedOut);
      }
    }
    return code;
  }

 private:
  std::optional<std::string> port_;
  std::optional<std::string> report_file_;
};

}  // namespace

std::unique_ptr<Command> MakeDoctorCommand() {
  return std::make_unique<DoctorCommand>();
}

}  // namespace tolvarine::cli
