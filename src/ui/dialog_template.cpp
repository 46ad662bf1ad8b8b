/*
 * Answers lookups over a template's control list and sorts control kinds into groups.
 */
#include "ui/dialog_template.h"

namespace tolvarine::ui {

// The pointer leads into `controls`, so it dangles once that vector is changed or the template is
// gone. Where ids repeat, as kStaticId may, the later controls cannot be reached this way.
const ControlTemplate* DialogTemplate::Find(int control_id) const {
  for (const ControlTemplate& control : controls) {
    if (control.id == control_id) {
      return &control;
    }
  }
  return nullptr;
}

const ControlTemplate* DialogTemplate::DefaultButton() const {
  for (const ControlTemplate& control : controls) {
    if (control.kind == ControlKind::DefaultPushButton) {
      return &control;
    }
  }
  return nullptr;
}

bool IsPushButton(ControlKind kind) {
  return kind == ControlKind::PushButton || kind == ControlKind::DefaultPushButton;
}

bool IsList(ControlKind kind) {
  return kind == ControlKind::ListBox || kind == ControlKind::DropDownList || kind == ControlKind::DropDown;
}

bool TakesFocus(ControlKind kind) {
  return kind != ControlKind::StaticText && kind != ControlKind::Icon;
}

}  // namespace tolvarine::ui
