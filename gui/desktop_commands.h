#pragma once

#include <filesystem>
#include <optional>
#include <utility>

#include "app/box_commands.h"
#include "app/main_window.h"
#include "firmware/firmware_image.h"
#include "firmware/kept_bt_address.h"
#include "firmware/kept_text_file.h"

namespace tolvarine::gui {

// The desktop program's commands over one system's parts: `SystemParts` holds its serial ports
// (`port_driver`), its list of present ports (`registry`) and its clock (`system_clock`). It owns them, the
// kept Bluetooth address (in the state directory) and the commands; the members are declared, and so built,
// in the order each needs the ones before it, and go in the reverse order. `user_folder` takes trace files
// the working folder will not.
template <typename SystemParts>
class DesktopCommands final : public MainWindowCommands {
 public:
  DesktopCommands(MainWindow& main_window, std::optional<std::filesystem::path> state_directory,
                  std::optional<std::filesystem::path> user_folder)
      : kept_address_(KeptBtAddressInDirectory(std::move(state_directory))),
        commands_(parts_.port_driver, parts_.registry, parts_.system_clock, main_window.Log(), main_window,
                  main_window.Host(), CarriedFirmwareImage(), &kept_address_, &main_window,
                  std::move(user_folder)) {}

  void OnCheckDevice() override { commands_.OnCheckDevice(); }
  void OnUpdateFirmware() override { commands_.OnUpdateFirmware(); }
  void OnSetting() override { commands_.OnSetting(); }
  void OnDebugTrace() override { commands_.OnDebugTrace(); }

 private:
  SystemParts parts_;
  KeptBtAddress kept_address_;
  BoxCommands commands_;
};

}  // namespace tolvarine::gui
