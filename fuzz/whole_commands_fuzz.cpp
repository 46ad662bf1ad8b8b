// Check Device, Settings and Update Firmware one after the other on virtual time, every reply of the box
// from the input; the user answers every dialog with OK.
#include <cstddef>
#include <cstdint>
#include <span>

#include "device/command_buttons.h"
#include "device/device_check.h"
#include "firmware/firmware_ids.h"
#include "firmware/firmware_image.h"
#include "firmware/update_command.h"
#include "session_on_fuzzed_box.h"
#include "settings/setting_command.h"
#include "ui/headless_dialog.h"
#include "ui/headless_host.h"

namespace {

class NoButtons final : public tolvarine::CommandButtons {
 public:
  void ShowCommandButtons(bool /*show*/) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tolvarine::fuzz::SessionOnFuzzedBox box(std::span(data, size));
  tolvarine::ui::HeadlessHost host;
  host.SetDefaultScript([](tolvarine::ui::HeadlessDialog& dialog) { static_cast<void>(dialog.PressOk()); });
  host.Expect(tolvarine::kUpdateWarningTemplate, [](tolvarine::ui::HeadlessDialog& dialog) {
    static_cast<void>(dialog.Click(tolvarine::kUpdateWarningOkButton));
  });
  NoButtons buttons;
  const tolvarine::FirmwareImage& image = tolvarine::CarriedFirmwareImage();
  static_cast<void>(tolvarine::CheckDevice(box.session, buttons, image));
  tolvarine::RunSetting(box.session, host);
  tolvarine::UpdateFirmware(box.session, host, image);
  return 0;
}
