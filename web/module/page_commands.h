#pragma once

#include <memory>
#include <utility>

#include "app/main_window_commands.h"
#include "web/module/page_firmware_image.h"

// Does not suspend: tells the page (web/page/visit.js) whether leaving it now would cut an update.
__attribute__((import_module("tolvarine"), import_name("update_running"))) void tolvarine_page_update_running(
    int running);

namespace tolvarine::web {

// The page's commands: the box's, with an update that first waits for the firmware image the page is still
// fetching (the command shows busy meanwhile) and ends before anything reaches the box when no sound image
// can be had, and with the page asking the user before it is left while an update runs (a reload or a
// closed tab mid-update leaves the box without firmware).
class PageCommands final : public MainWindowCommands {
 public:
  explicit PageCommands(std::unique_ptr<MainWindowCommands> commands) : commands_(std::move(commands)) {}

  void Run(MainCommand command) override {
    if (command != MainCommand::UpdateFirmware) {
      commands_->Run(command);
      return;
    }
    tolvarine_page_update_running(1);
    if (WaitForFirmwareImage()) {
      commands_->Run(command);
    }
    tolvarine_page_update_running(0);
  }

 private:
  std::unique_ptr<MainWindowCommands> commands_;
};

}  // namespace tolvarine::web
