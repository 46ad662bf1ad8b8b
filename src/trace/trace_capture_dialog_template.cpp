#include "trace/trace_ids.h"
#include "trace/trace_template.h"

namespace tolvarine {

const ui::DialogTemplate& TraceCaptureTemplate() {
  static const ui::DialogTemplate kDialogTemplate{
      .id = kTraceCaptureTemplate,
      .caption = "Debug Trace",
      .width = 187,
      .height = 45,
      // The window menu gives it a close box, which stops the capture as OK does.
      .style = {.system_menu = true},
      .controls = {
          {.id = ui::kIdOk,
           .kind = ui::ControlKind::DefaultPushButton,
           .text = "OK",
           .rect = {130, 12, 50, 14}},
          // Replaced when the dialog opens; long texts wrap inside it.
          {.id = kTraceMessageText,
           .kind = ui::ControlKind::StaticText,
           .text = "Result",
           .rect = {11, 9, 101, 29}},
      }};
  return kDialogTemplate;
}

}  // namespace tolvarine
