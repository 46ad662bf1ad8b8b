#include "ui/dialog_template.h"

namespace tolvarine::ui {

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
    if (control.kind == ControlKind::kDefaultPushButton) {
      return &control;
    }
  }
  return nullptr;
}

bool IsPushButton(ControlKind kind) {
  return kind == ControlKind::kPushButton || kind == ControlKind::kDefaultPushButton;
}

bool IsList(ControlKind kind) {
  return kind == ControlKind::kListBox || kind == ControlKind::kDropDownList ||
         kind == ControlKind::kDropDown;
}

bool TakesFocus(ControlKind kind) {
  return kind != ControlKind::kStaticText && kind != ControlKind::kIcon;
}

}  // namespace tolvarine::ui
