// check: Check Device alone. The runner has already run it; what remains is the verdict.
#include <CLI/CLI.hpp>

#include "cli/commands/commands.h"
#include "cli/exit_codes.h"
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
  // Found (or the runner would not be here), so success is having read the version.
  int Run(CommandContext& context) override {
    return context.check.version_read ? kExitSuccess : kExitFailed;
  }
};

}  // namespace

std::unique_ptr<Command> MakeCheckCommand() {
  return std::make_unique<CheckCommand>();
}

}  // namespace tolvarine::cli
