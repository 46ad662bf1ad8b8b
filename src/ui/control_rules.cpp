#include "ui/control_rules.h"

#include <algorithm>

namespace tolvarine::ui {

bool Accepts(const ControlTemplate& control, ControlOperation operation) {
  const ControlKind kind = control.kind;
  switch (operation) {
    case ControlOperation::SetText:
      // A list shows its lines and a drop-down list its selected line; only a drop-down's edit field takes a
      // text.
      return IsPushButton(kind) || kind == ControlKind::CheckBox || kind == ControlKind::DropDown ||
             kind == ControlKind::StaticText;
    case ControlOperation::ReadText:
      return IsPushButton(kind) || kind == ControlKind::CheckBox || kind == ControlKind::DropDown ||
             kind == ControlKind::DropDownList || kind == ControlKind::StaticText;
    case ControlOperation::Check:
      return kind == ControlKind::CheckBox;
    case ControlOperation::Focus:
      return TakesFocus(kind);
    case ControlOperation::Lines:
      return IsList(kind);
    case ControlOperation::Select:
      return IsList(kind) && !control.style.no_selection;
    case ControlOperation::MarkAllLines:
      return kind == ControlKind::ListBox && control.style.no_selection;
    case ControlOperation::Scroll:
      // A drop-down's opened list scrolls itself; the dialog scrolls list boxes only.
      return kind == ControlKind::ListBox;
    case ControlOperation::Progress:
      return kind == ControlKind::ProgressBar;
  }
  return false;
}

bool IsLineOf(int index, int count) {
  return index >= 0 && index < count;
}

int SelectionFor(int index, int count) {
  return IsLineOf(index, count) ? index : -1;
}

ProgressSteps ShownProgress(int done, int total) {
  const int steps = std::max(total, 0);
  return {.done = std::clamp(done, 0, steps), .total = steps};
}

}  // namespace tolvarine::ui
