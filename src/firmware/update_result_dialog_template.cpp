#include "firmware/firmware_ids.h"
#include "firmware/firmware_templates.h"

namespace tolvarine {

const ui::DialogTemplate& UpdateResultTemplate() {
  using ui::ControlKind;
  static const ui::DialogTemplate kDialogTemplate{
      .id = kUpdateResultTemplate,
      .caption = "Firmware Update Result",
      .width = 208,
      .height = 59,
      .style = {.system_menu = true},
      .controls = {
          // The dialog replaces the placeholder with the outcome when it opens.
          {.id = kResultText, .kind = ControlKind::StaticText, .text = "Result", .rect = {15, 13, 178, 24}},
          {.id = ui::kIdOk, .kind = ControlKind::DefaultPushButton, .text = "OK", .rect = {82, 38, 50, 14}},
      }};
  return kDialogTemplate;
}

}  // namespace tolvarine
