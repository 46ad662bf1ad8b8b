#pragma once

#include <filesystem>
#include <optional>
#include <utility>

#include "app/box_commands.h"
#include "app/main_window.h"
#include "firmware/firmware_image.h"
#include "firmware/kept_bt_address.h"
#include "platform/clock.h"
#include "platform/port_registry.h"
#include "platform/serial_port.h"

namespace tolvarine::gui {

// Where the kept Bluetooth address lives. A base of DesktopCommands, so that it is built before the commands
// that hold a pointer to it.
struct KeptAddressPart {
  explicit KeptAddressPart(std::optional<std::filesystem::path> state_directory)
      : kept_address{std::move(state_directory)} {}

  KeptBtAddress kept_address;
};

// The desktop program's commands over one system's serial ports, port list, clock, state directory and the
// user's own folder for trace files the working folder will not take (each composition root owns those and
// passes them in).
class DesktopCommands : private KeptAddressPart, public BoxCommands {
 public:
  DesktopCommands(MainWindow& main_window, platform::SerialDriver& port_driver,
                  platform::PortRegistry& registry, platform::Clock& system_clock,
                  std::optional<std::filesystem::path> state_directory,
                  std::optional<std::filesystem::path> user_folder)
      : KeptAddressPart(std::move(state_directory)),
        BoxCommands(port_driver, registry, system_clock, main_window.Log(), main_window, main_window.Host(),
                    CarriedFirmwareImage(), &kept_address, &main_window, std::move(user_folder)) {}
};

}  // namespace tolvarine::gui
