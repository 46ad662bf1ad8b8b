#include "app/box_commands.h"

#include "app/progress_display.h"
#include "device/device_check.h"
#include "firmware/update_command.h"
#include "platform/port_problem_text.h"
#include "settings/setting_command.h"
#include "trace/debug_trace_command.h"

namespace tolvarine {

// Each command starts with no port problem on record and no claim, and ends by giving up its claims and
// telling what kept a port from it, after the command's own lines.
class BoxCommands::CommandScope {
 public:
  explicit CommandScope(DeviceSession& session) : session_(session) { session_.Link().ForgetProblems(); }
  ~CommandScope() {
    session_.Link().ReleaseClaims();
    for (const platform::PortProblem& problem : session_.Link().Problems()) {
      for (const std::string& sentence : platform::ExplainPortProblem(problem)) {
        session_.Log().Line(" " + sentence);
      }
    }
  }
  CommandScope(const CommandScope&) = delete;
  CommandScope& operator=(const CommandScope&) = delete;

 private:
  DeviceSession& session_;
};

void BoxCommands::Run(MainCommand command) {
  const CommandScope scope(session_);
  switch (command) {
    case MainCommand::CheckDevice:
      CheckDevice(session_, buttons_, image_);
      return;
    case MainCommand::UpdateFirmware:
      UpdateShowingProgress();
      return;
    case MainCommand::Setting:
      RunSetting(session_, host_);
      return;
    case MainCommand::DebugTrace:
      RunDebugTrace(session_, host_, trace_);
      return;
  }
}

void BoxCommands::UpdateShowingProgress() {
  if (progress_ != nullptr) {
    session_.Progress().ListenToProgrammingSteps(
        [this](int done, int total) { progress_->ShowProgress(done, total); });
  }
  UpdateFirmware(session_, host_, image_, {.kept_address = kept_address_});
  session_.Progress().ListenToProgrammingSteps(nullptr);
  if (progress_ != nullptr) {
    progress_->HideProgress();
  }
}

}  // namespace tolvarine
