#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "app/box_commands.h"
#include "app/main_window.h"
#include "firmware/firmware_image.h"
#include "firmware/kept_bt_address.h"
#include "platform/preferred_port_registry.h"

namespace tolvarine::gui {

// The desktop program's commands over one system's parts: `SystemParts` holds its serial ports
// (`port_driver`), its list of present ports (`registry`), its clock (`system_clock`) and the files it
// shares with other programs (`shared_files`). It owns them, the
// kept Bluetooth address (in the state directory) and the commands; the members are declared, and so built,
// in the order each needs the ones before it, and go in the reverse order. `user_folder` takes trace files
// the working folder will not; `preferred_port`, the port the user named, is the one the search tries first.
template <typename SystemParts>
class DesktopCommands final : public MainWindowCommands {
 public:
  DesktopCommands(MainWindow& main_window, std::optional<std::filesystem::path> state_directory,
                  std::optional<std::filesystem::path> user_folder,
                  std::optional<std::string> preferred_port = std::nullopt)
      : registry_(parts_.registry, std::move(preferred_port)),
        kept_address_(std::move(state_directory), &parts_.shared_files),
        commands_(parts_.port_driver, registry_, parts_.system_clock, main_window.Log(), main_window,
                  main_window.Host(), CarriedFirmwareImage(), &kept_address_, &main_window,
                  TraceDestination{.fallback_folder = std::move(user_folder)}) {}

  void OnCheckDevice() override { commands_.OnCheckDevice(); }
  void OnUpdateFirmware() override { commands_.OnUpdateFirmware(); }
  void OnSetting() override { commands_.OnSetting(); }
  void OnDebugTrace() override { commands_.OnDebugTrace(); }

 private:
  SystemParts parts_;
  platform::PreferredPortRegistry registry_;
  KeptBtAddress kept_address_;
  BoxCommands commands_;
};

}  // namespace tolvarine::gui
