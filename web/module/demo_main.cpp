// The demo page's program (index.html?demo): the utility against the simulated box in the module, on the
// page's real clock, with the page's windows. The page calls tolvarine_web_run_demo through
// WebAssembly.promising; it returns when the main window closes.
#include "app/box_commands.h"
#include "app/main_window.h"
#include "app/utility_application.h"
#include "firmware/firmware_image.h"
#include "platform/single_port_registry.h"
#include "platform/web/page_clock.h"
#include "ui/web/web_dialog_host.h"
#include "web/module/demo_box_port.h"
#include "web/module/page_commands.h"

namespace {

// The one demo machine, so that the page can pull its box out.
tolvarine::web::DemoBox* demo_box = nullptr;

}  // namespace

extern "C" __attribute__((export_name("tolvarine_web_run_demo"))) void tolvarine_web_run_demo() {
  using namespace tolvarine;
  ui::web::WebDialogHost host;
  platform::web::PageClock clock;
  web::DemoBox box(clock);
  web::DemoBoxDriver driver(box);
  platform::SinglePortRegistry registry(web::DemoBoxDriver::kPortName);
  demo_box = &box;
  UtilityApplication utility(host, [&](MainWindow& main_window) {
    return std::make_unique<web::PageCommands>(std::make_unique<BoxCommands>(
        driver, registry, clock, main_window.Log(), main_window, main_window.Host(), CarriedFirmwareImage(),
        /*kept_address=*/nullptr, &main_window));
  });
  utility.InitInstance();
  demo_box = nullptr;
}

// The demo box is pulled out, as SIGUSR1 does to the simulator.
extern "C" __attribute__((export_name("tolvarine_web_pull_out_demo_box"))) void
tolvarine_web_pull_out_demo_box() {
  if (demo_box != nullptr) {
    demo_box->PullOut();
  }
}
