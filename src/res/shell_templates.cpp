#include "res/shell_templates.h"

#include <string>

#include "res/resource_ids.h"
#include "res/version_info.h"

namespace tolvarine {

using ui::ControlKind;

const ui::DialogTemplate& MainDialogTemplate() {
  static const ui::DialogTemplate kDialogTemplate{
      .id = kMainDialogTemplate,
      .caption = "Tolvarine Utility Version",  // the window puts the version in when it opens
      .width = 249,
      .height = 255,
      .style = {.system_menu = true, .minimize_box = true, .app_window = true},
      .controls = {
          {.id = kCloseButton, .kind = ControlKind::PushButton, .text = "Close", .rect = {177, 234, 58, 14}},
          {.kind = ControlKind::StaticText, .text = "Messages:", .rect = {15, 7, 102, 12}},
          {.id = kCheckDeviceButton,
           .kind = ControlKind::PushButton,
           .text = "Check Device",
           .rect = {177, 17, 58, 14}},
          {.id = kUpdateFirmwareButton,
           .kind = ControlKind::PushButton,
           .text = "Update Firmware",
           .rect = {177, 37, 58, 14},
           .style = {.hidden = true}},
          {.id = kSettingButton,
           .kind = ControlKind::PushButton,
           .text = "Setting",
           .rect = {177, 58, 58, 14},
           .style = {.hidden = true}},
          {.id = kDebugTraceButton,
           .kind = ControlKind::PushButton,
           .text = "Debug Trace",
           .rect = {177, 156, 58, 14},
           .style = {.hidden = true}},
          {.id = kMessageList,
           .kind = ControlKind::ListBox,
           .rect = {15, 19, 147, 217},
           .style = {.no_selection = true}},
          // Four buttons the window carries but never shows.
          {.id = kSetEecOffButton,
           .kind = ControlKind::PushButton,
           .text = "Set EEC OFF",
           .rect = {177, 77, 58, 14},
           .style = {.hidden = true}},
          {.id = kOffHookButton,
           .kind = ControlKind::PushButton,
           .text = "Off Hook",
           .rect = {177, 97, 58, 14},
           .style = {.hidden = true}},
          {.id = kOnHookButton,
           .kind = ControlKind::PushButton,
           .text = "On Hook",
           .rect = {177, 117, 58, 14},
           .style = {.hidden = true}},
          {.id = kResetDmaButton,
           .kind = ControlKind::PushButton,
           .text = "&Reset DMA",
           .rect = {177, 137, 58, 14},
           .style = {.hidden = true}},
          // Between the list and the window's bottom edge, level with the foot of Close; it shows how far an
          // update has come, so a screen reader calls it by the update's own caption.
          {.id = kFlashProgress,
           .kind = ControlKind::ProgressBar,
           .rect = {15, 239, 147, 9},
           .style = {.hidden = true, .tab_stop = false},
           .accessible_name = "Firmware Update"},
      }};
  return kDialogTemplate;
}

const ui::DialogTemplate& AboutBoxTemplate() {
  static const ui::DialogTemplate kDialogTemplate{
      .id = kAboutBoxTemplate,
      // Deliberate: the caption is not the product's name; the About box is kept as its owners know it.
      .caption = "About Velmora",
      .width = 217,
      .height = 55,
      .style = {.system_menu = true},
      .controls = {
          {.kind = ControlKind::Icon, .text = std::to_string(kMainIcon), .rect = {11, 17, 20, 20}},
          {.kind = ControlKind::StaticText,
           .text = "Tolvarine Utility",
           .rect = {40, 10, 119, 8},
           .style = {.no_prefix = true}},
          {.kind = ControlKind::StaticText,
           .text = "Version " + std::string(kProductVersion),
           .rect = {40, 25, 137, 8}},
          {.id = ui::kIdOk, .kind = ControlKind::DefaultPushButton, .text = "OK", .rect = {178, 7, 32, 14}},
      }};
  return kDialogTemplate;
}

}  // namespace tolvarine
