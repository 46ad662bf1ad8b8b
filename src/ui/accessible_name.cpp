#include "ui/accessible_name.h"

#include <algorithm>
#include <limits>

#include "ui/access_keys.h"

namespace tolvarine::ui {
namespace {

// A closed drop-down is one line high whatever its template height (that of the opened list); a label on the
// left lines up with that line.
constexpr int kFirstLineHeight = 14;
// How far, in dialog units, a label may sit from the control it names.
constexpr int kLabelReach = 8;

bool Overlap(int first_begin, int first_end, int second_begin, int second_end) {
  return first_begin < second_end && second_begin < first_end;
}

// How far the label is from the control when it names it from the left or from above, or -1.
int LabelDistance(const DialogRect& label, const DialogRect& control) {
  const int first_line_end = control.y + std::min(control.height, kFirstLineHeight);
  const int label_right = label.x + label.width;
  const int label_bottom = label.y + label.height;
  if (Overlap(label.y, label_bottom, control.y, first_line_end) && label_right <= control.x + 1) {
    return control.x - label_right;
  }
  if (Overlap(label.x, label_right, control.x, control.x + control.width) && label_bottom <= control.y + 1 &&
      control.y - label_bottom <= kLabelReach) {
    return control.y - label_bottom;
  }
  return -1;
}

}  // namespace

bool ShowsOwnText(ControlKind kind) {
  switch (kind) {
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton:
    case ControlKind::CheckBox:
    case ControlKind::StaticText:
      return true;
    case ControlKind::DropDownList:
    case ControlKind::DropDown:
    case ControlKind::ListBox:
    case ControlKind::Icon:
    case ControlKind::ProgressBar:
      return false;
  }
  return false;
}

const ControlTemplate* NamingLabel(const DialogTemplate& dialog, const ControlTemplate& control) {
  if (ShowsOwnText(control.kind)) {
    return nullptr;
  }
  const ControlTemplate* nearest = nullptr;
  int nearest_distance = std::numeric_limits<int>::max();
  for (const ControlTemplate& label : dialog.controls) {
    if (label.kind != ControlKind::StaticText || label.text.empty()) {
      continue;
    }
    const int distance = LabelDistance(label.rect, control.rect);
    if (distance >= 0 && distance < nearest_distance) {
      nearest = &label;
      nearest_distance = distance;
    }
  }
  return nearest;
}

std::string AccessibleName(const DialogTemplate& dialog, const ControlTemplate& control) {
  if (ShowsOwnText(control.kind)) {
    return control.style.no_prefix ? control.text : StripAccessKeys(control.text);
  }
  if (const ControlTemplate* label = NamingLabel(dialog, control)) {
    return AccessibleName(dialog, *label);
  }
  return control.accessible_name.empty() ? dialog.caption : control.accessible_name;
}

}  // namespace tolvarine::ui
