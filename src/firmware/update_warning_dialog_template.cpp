#include "firmware/firmware_ids.h"
#include "firmware/firmware_templates.h"

namespace tolvarine {

const ui::DialogTemplate& UpdateWarningTemplate() {
  using ui::ControlKind;
  static const ui::DialogTemplate kDialogTemplate{
      .id = kUpdateWarningTemplate,
      .caption = "Firmware Update",
      .width = 219,
      .height = 91,
      .style = {.system_menu = true},
      // Cancel comes first in the tab order, so it has the focus when the dialog opens.
      .controls = {
          {.id = ui::kIdCancel,
           .kind = ControlKind::DefaultPushButton,
           .text = "Cancel",
           .rect = {162, 71, 50, 13}},
          {.kind = ControlKind::StaticText, .text = "WARNING:", .rect = {8, 9, 78, 10}},
          {.kind = ControlKind::StaticText,
           .text = "Please re-pair the device after update.",
           .rect = {7, 45, 148, 11}},
          {.kind = ControlKind::StaticText, .text = "Press \"OK\" to continue.", .rect = {7, 68, 132, 16}},
          {.kind = ControlKind::StaticText,
           .text = "Update firmware will clear all paired Bluetooth devices information and parameters.",
           .rect = {7, 22, 205, 19}},
          {.id = kUpdateWarningOkButton,
           .kind = ControlKind::PushButton,
           .text = "OK",
           .rect = {162, 55, 50, 14}},
      }};
  return kDialogTemplate;
}

}  // namespace tolvarine
