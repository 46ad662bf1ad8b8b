#pragma once

#include <filesystem>
#include <optional>
#include <utility>

#include "app/main_window_commands.h"
#include "link/device_session.h"
#include "trace/debug_trace_command.h"

namespace tolvarine {

class CommandButtons;
class KeptBtAddress;
class MessageLog;
class ProgressDisplay;
struct FirmwareImage;

namespace ui {
class DialogHost;
}

// The main window's commands against one box: one session, kept from command to command, so the port found
// by Check Device, the firmware version and the Bluetooth address carry over to the commands that follow.
class BoxCommands : public MainWindowCommands {
 public:
  // `kept_address`, where the box's address outlives a cut update, may be null: nothing is kept then.
  // `progress`, when given, shows how far the programming of an update (erase, write, verification) has come.
  // `trace` is where Debug Trace puts its file: the working folder's "Tolvarine.trace", and the folder that
  // takes it when the working folder will not.
  BoxCommands(platform::SerialDriver& driver, platform::PortRegistry& registry, platform::Clock& clock,
              MessageLog& log, CommandButtons& buttons, ui::DialogHost& host, const FirmwareImage& image,
              const KeptBtAddress* kept_address = nullptr, ProgressDisplay* progress = nullptr,
              TraceDestination trace = {})
      : session_(driver, registry, clock, log),
        buttons_(buttons),
        host_(host),
        image_(image),
        kept_address_(kept_address),
        progress_(progress),
        trace_(std::move(trace)) {}

  void Run(MainCommand command) override;

  [[nodiscard]] DeviceSession& Session() { return session_; }

 private:
  class CommandScope;

  // An update whose programming steps move the progress display, when there is one.
  void UpdateShowingProgress();

  DeviceSession session_;
  CommandButtons& buttons_;
  ui::DialogHost& host_;
  const FirmwareImage& image_;
  const KeptBtAddress* kept_address_;
  ProgressDisplay* progress_;
  TraceDestination trace_;
};

}  // namespace tolvarine
