// The page's program (index.html): the utility against the boxes on this computer's serial ports, reached
// through Web Serial, with the page's windows. The page calls tolvarine_web_run through
// WebAssembly.promising; it returns when the main window closes.
#include "app/box_commands.h"
#include "app/main_window.h"
#include "app/utility_application.h"
#include "firmware/firmware_image.h"
#include "platform/web/page_clock.h"
#include "platform/web/web_serial_port.h"
#include "platform/web/web_serial_registry.h"
#include "ui/web/web_dialog_host.h"

extern "C" __attribute__((export_name("tolvarine_web_run"))) void tolvarine_web_run() {
  using namespace tolvarine;
  ui::web::WebDialogHost host;
  platform::web::PageClock clock;
  platform::web::WebSerialDriver driver;
  platform::web::WebSerialRegistry registry;
  UtilityApplication utility(host, [&](MainWindow& main_window) {
    // The page keeps nothing between visits: no Bluetooth address is kept across a cut update.
    return std::make_unique<BoxCommands>(driver, registry, clock, main_window.Log(), main_window,
                                         main_window.Host(), CarriedFirmwareImage(), /*kept_address=*/nullptr,
                                         &main_window);
  });
  utility.InitInstance();
}
