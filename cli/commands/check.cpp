// check: Check Device alone. The runner has already run it; what remains is the verdict.
#include <CLI/CLI.hpp>

#include "cli/command_outcomes.h"
#include "cli/commands/commands.h"
#include "cli/port_example.h"

namespace tolvarine::cli {
namespace {

class CheckCommand final : public Command {
 public:
  void AddOptions(CLI::App& subcommand) override {
    subcommand.footer(
        std::string(
            "Exit code 0 when the box was found and its firmware version read. With --json: the port, the\n"
            "version read, the carried version and whether an update is advised.\n"
            "\n"
            "Example:\n"
            "  tolvarine-cli check --port ") +
        PortExample() + " --json");
  }
  // Found (or the runner would not be here): what remains is whether the version was read.
  int Run(CommandContext& context) override { return ExitCodeOf(context.check.outcome); }
};

}  // namespace

std::unique_ptr<Command> MakeCheckCommand() {
  return std::make_unique<CheckCommand>();
}

}  // namespace tolvarine::cli
