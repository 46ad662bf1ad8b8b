#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "device/device_check.h"
#include "platform/system_parts.h"

namespace CLI {
class App;
}

namespace tolvarine {
class DeviceSession;
class KeptBtAddress;
struct FirmwareImage;
namespace ui {
class HeadlessHost;
}
}  // namespace tolvarine

namespace tolvarine::cli {

// What a subcommand works with once Check Device has found the box (or, for a command that needs no box,
// the session it may search with).
struct CommandContext {
  DeviceSession& session;
  // Plays the user of the command's dialogs. Dialogs the command scripts nothing for are shown on `err` and
  // cancelled.
  ui::HeadlessHost& host;
  const FirmwareImage& image;
  CheckDeviceResult check;  // the Check Device run that came first
  // For people: the log lines go there by themselves as they are added; a command adds what its dialogs show
  // that the user asked to see (the settings as read, the capture's text, the update's result). Standard
  // output, or standard error when --json keeps standard output for the report.
  std::ostream& out;
  // Standard error: hints, questions, progress and the command's own errors.
  std::ostream& err;
  // Where the box's address outlives an update that is cut off.
  const KeptBtAddress& kept_address;
  // For scripts: the facts of the run, which --json prints as one document. The runner has put the check's
  // under "check"; a command adds its own under its name.
  nlohmann::ordered_json& report;
  // The machine's own ports, registry and survey, for a command about the machine.
  platform::SystemParts& platform;
};

// One subcommand of tolvarine-cli. The runner gives every subcommand --json, and those that work on the box
// --port; for those it runs Check Device as a click on its button would, and runs the command only when that
// found the box.
class Command {
 public:
  virtual ~Command() = default;

  // False for a command about the machine rather than the box: no --port, no Check Device first.
  [[nodiscard]] virtual bool WorksOnTheBox() const { return true; }
  // Declares the subcommand's own options on it.
  virtual void AddOptions(CLI::App& subcommand) = 0;
  // Called after parsing, before the box is touched: why the options cannot be carried out (a usage error),
  // or empty.
  [[nodiscard]] virtual std::string UsageError() { return {}; }
  // The command itself; answers the exit code (cli/exit_codes.h).
  virtual int Run(CommandContext& context) = 0;
};

struct CommandEntry {
  std::string_view name;
  std::string_view description;
  std::unique_ptr<Command> (*make)();
};

// Every subcommand, in the order --help lists them (cli/commands/command_list.cpp).
std::vector<CommandEntry> AllCommands();

}  // namespace tolvarine::cli
