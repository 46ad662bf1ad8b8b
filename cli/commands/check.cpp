// check: Check Device alone. The runner has already run it; what remains is the verdict.
#include "cli/commands/commands.h"
#include "cli/exit_codes.h"

namespace tolvarine::cli {
namespace {

class CheckCommand final : public Command {
 public:
  void AddOptions(CLI::App& /*subcommand*/) override {}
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
