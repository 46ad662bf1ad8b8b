#pragma once

#include <optional>
#include <string>
#include <utility>

#include "app/box_commands.h"
#include "app/main_window.h"
#include "firmware/firmware_image.h"
#include "firmware/kept_bt_address.h"
#include "platform/preferred_port_registry.h"
#include "platform/system_parts.h"

namespace tolvarine::gui {

// The desktop program's commands over the parts of the system it runs on. It owns them, the kept Bluetooth
// address (in the state directory) and the commands; the members are declared, and so built, in the order
// each needs the ones before it, and go in the reverse order. `preferred_port`, the port the user named, is
// the one the search tries first.
class DesktopCommands final : public MainWindowCommands {
 public:
  DesktopCommands(MainWindow& main_window, std::optional<std::string> preferred_port)
      : parts_(system_.Parts()),
        registry_(parts_.registry, std::move(preferred_port)),
        kept_address_(parts_.state_directory->Path(), parts_.shared_files),
        commands_(parts_.driver, registry_, parts_.clock, main_window.Log(), main_window, main_window.Host(),
                  CarriedFirmwareImage(), &kept_address_, &main_window,
                  TraceDestination{.fallback_folder = parts_.user_folder}) {}

  void Run(MainCommand command) override { commands_.Run(command); }

 private:
  platform::ThisSystem system_;
  platform::SystemParts parts_;
  platform::PreferredPortRegistry registry_;
  KeptBtAddress kept_address_;
  BoxCommands commands_;
};

}  // namespace tolvarine::gui
