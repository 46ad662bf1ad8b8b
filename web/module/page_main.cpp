// The page's program (index.html): the utility against the boxes on this computer's serial ports, reached
// through Web Serial, with the page's windows. The page calls tolvarine_web_run through
// WebAssembly.promising; it returns when the main window closes.
#include <filesystem>
#include <memory>

#include "app/box_commands.h"
#include "app/main_window.h"
#include "app/utility_application.h"
#include "firmware/firmware_image.h"
#include "firmware/kept_bt_address.h"
#include "platform/web/page_clock.h"
#include "platform/web/web_serial_port.h"
#include "platform/web/web_serial_registry.h"
#include "ui/web/web_dialog_host.h"
#include "web/module/page_commands.h"
#include "web/module/page_storage_files.h"

extern "C" __attribute__((export_name("tolvarine_web_run"))) void tolvarine_web_run() {
  using namespace tolvarine;
  ui::web::WebDialogHost host;
  platform::web::PageClock clock;
  platform::web::WebSerialDriver driver;
  platform::web::WebSerialRegistry registry;
  // Web Serial tells nothing that tells one box from another (no serial number): every box is one nothing
  // identifies, and a kept address goes only to a box that shows a cut update, the latest kept first. The
  // page's storage has no folders; the name alone finds the text.
  const web::PageStorageFiles storage;
  const KeptBtAddress kept_address(std::filesystem::path("page"), &storage);
  UtilityApplication utility(host, [&](MainWindow& main_window) {
    return std::make_unique<web::PageCommands>(std::make_unique<BoxCommands>(
        driver, registry, clock, main_window.Log(), main_window, main_window.Host(), CarriedFirmwareImage(),
        &kept_address, &main_window));
  });
  utility.InitInstance();
}
