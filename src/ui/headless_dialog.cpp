#include "ui/headless_dialog.h"

#include <algorithm>
#include <utility>

#include "ui/access_keys.h"
#include "ui/headless_host.h"
#include "ui/list_order.h"

namespace tolvarine::ui {
namespace {

std::string Name(const DialogTemplate& dialog_template) {
  return "dialog " + std::to_string(dialog_template.id) + " \"" + dialog_template.caption + "\"";
}

}  // namespace

HeadlessDialog::HeadlessDialog(HeadlessHost& host, const DialogTemplate& dialog_template,
                               DialogEvents& events)
    : host_(host), template_(dialog_template), events_(events), caption_(dialog_template.caption) {
  controls_.reserve(dialog_template.controls.size());
  for (const ControlTemplate& control : dialog_template.controls) {
    controls_.push_back({.definition = &control,
                         .text = IsList(control.kind) ? std::string() : control.text,
                         .enabled = !control.style.disabled,
                         .visible = !control.style.hidden});
  }
}

// The user.

bool HeadlessDialog::Click(int id) {
  ControlState* control = Usable(id);
  if (control == nullptr) {
    return false;
  }
  const ControlKind kind = control->definition->kind;
  if (!IsPushButton(kind) && kind != ControlKind::CheckBox) {
    return false;
  }
  if (kind == ControlKind::CheckBox) {
    control->check = control->check == 0 ? 1 : 0;
  }
  focus_ = id;
  events_.OnControlEvent(id, Notification::Clicked);
  return true;
}

bool HeadlessDialog::Pick(int id, int index) {
  ControlState* control = Usable(id);
  if (control == nullptr || !IsList(control->definition->kind) || control->definition->style.no_selection ||
      index < 0 || index >= static_cast<int>(control->items.size())) {
    return false;
  }
  Select(*control, index);
  focus_ = id;
  events_.OnControlEvent(id, Notification::SelectionChanged);
  return true;
}

bool HeadlessDialog::Type(int id, const std::string& text) {
  ControlState* control = Usable(id);
  if (control == nullptr || control->definition->kind != ControlKind::DropDown) {
    return false;
  }
  // Typing into a closed drop-down does not select the line it matches.
  control->selection = -1;
  control->text = text;
  focus_ = id;
  return true;
}

bool HeadlessDialog::FocusOn(int id) {
  const ControlState* control = Usable(id);
  if (control == nullptr || !TakesFocus(control->definition->kind)) {
    return false;
  }
  focus_ = id;
  return true;
}

bool HeadlessDialog::PressEnter() {
  if (!Reachable()) {
    return false;
  }
  events_.OnEnterKey();
  return true;
}

bool HeadlessDialog::PressEscape() {
  if (!Reachable()) {
    return false;
  }
  events_.OnEscapeKey();
  return true;
}

bool HeadlessDialog::ClickCloseBox() {
  if (!Reachable() || !HasCloseBox()) {
    return false;
  }
  events_.OnCloseBox();
  return true;
}

bool HeadlessDialog::ChooseFromSystemMenu(int command) {
  const SystemMenu* menu = events_.WindowMenu();
  if (!Reachable() || menu == nullptr || !menu->Contains(command)) {
    return false;
  }
  events_.OnSystemMenuCommand(command);
  return true;
}

bool HeadlessDialog::Press(Shortcut shortcut) {
  if (!Reachable()) {
    return false;
  }
  events_.OnShortcut(shortcut);
  return true;
}

bool HeadlessDialog::PressOk() {
  if (!Reachable()) {
    return false;
  }
  events_.OnControlEvent(IDOK, Notification::Clicked);
  return true;
}

bool HeadlessDialog::PressCancel() {
  if (!Reachable()) {
    return false;
  }
  events_.OnControlEvent(IDCANCEL, Notification::Clicked);
  return true;
}

// What the dialog shows.

std::vector<std::string> HeadlessDialog::Items(int id) const {
  const ControlState* control = FindList(id);
  return control != nullptr ? control->items : std::vector<std::string>();
}

int HeadlessDialog::RepaintCount(int id) const {
  const ControlState* control = Find(id);
  return control != nullptr ? control->repaints : 0;
}

std::vector<MenuItem> HeadlessDialog::SystemMenuItems() const {
  const SystemMenu* menu = events_.WindowMenu();
  return menu != nullptr ? menu->Items() : std::vector<MenuItem>();
}

std::string HeadlessDialog::Describe() const {
  std::string text = caption_ + "\n";
  std::string buttons;
  for (const ControlState& control : controls_) {
    if (!control.visible) {
      continue;
    }
    const ControlTemplate& definition = *control.definition;
    switch (definition.kind) {
      case ControlKind::PushButton:
      case ControlKind::DefaultPushButton:
        buttons += (buttons.empty() ? "[" : " [") + StripAccessKeys(control.text) + "]";
        break;
      case ControlKind::CheckBox:
        text += (control.check != 0 ? "[x] " : "[ ] ") + StripAccessKeys(control.text) + "\n";
        break;
      case ControlKind::DropDownList:
      case ControlKind::DropDown:
        text += "<" + control.text + ">\n";
        break;
      case ControlKind::ListBox:
        for (const std::string& line : control.items) {
          text += line + "\n";
        }
        break;
      case ControlKind::StaticText:
        text += (definition.style.no_prefix ? control.text : StripAccessKeys(control.text)) + "\n";
        break;
      case ControlKind::Icon:
        break;
      case ControlKind::ProgressBar:
        text += "(" + std::to_string(control.progress_done) + " of " +
                std::to_string(control.progress_total) + ")\n";
        break;
    }
  }
  if (!buttons.empty()) {
    text += buttons + "\n";
  }
  return text;
}

// DialogWindow.

int HeadlessDialog::RunModal() {
  if (ended_) {
    return result_;
  }
  running_ = true;
  host_.Push(this);
  if (HeadlessHost::Script script = host_.TakeScript(template_.id)) {
    script(*this);
    if (!ended_) {
      host_.Report(Name(template_) + " still open after its script");
    }
  } else {
    host_.Report("no script for " + Name(template_));
  }
  if (!ended_) {
    ended_ = true;
    result_ = -1;
  }
  host_.Pop(this);
  running_ = false;
  return result_;
}

void HeadlessDialog::EndModal(int result) {
  ended_ = true;
  result_ = result;
}

bool HeadlessDialog::HasControl(int id) const {
  return std::ranges::any_of(controls_,
                             [id](const ControlState& control) { return control.definition->id == id; });
}

void HeadlessDialog::SetText(int id, const std::string& text) {
  ControlState* control = Find(id);
  // A list shows its lines, a drop-down list its selected line; only a drop-down's edit field takes a text.
  if (control != nullptr && control->definition->kind != ControlKind::ListBox &&
      control->definition->kind != ControlKind::DropDownList) {
    control->text = text;
  }
}

std::string HeadlessDialog::Text(int id) const {
  const ControlState* control = Find(id);
  return control != nullptr ? control->text : std::string();
}

void HeadlessDialog::SetCheck(int id, int state) {
  ControlState* control = Find(id);
  if (control != nullptr && control->definition->kind == ControlKind::CheckBox) {
    control->check = state;
  }
}

int HeadlessDialog::Check(int id) const {
  const ControlState* control = Find(id);
  return control != nullptr && control->definition->kind == ControlKind::CheckBox ? control->check : 0;
}

void HeadlessDialog::Enable(int id, bool enable) {
  if (ControlState* control = Find(id)) {
    control->enabled = enable;
    if (!enable && focus_ == id) {
      focus_ = kNoControl;
    }
  }
}

bool HeadlessDialog::IsEnabled(int id) const {
  const ControlState* control = Find(id);
  return control != nullptr && control->enabled;
}

void HeadlessDialog::Show(int id, bool show) {
  if (ControlState* control = Find(id)) {
    control->visible = show;
    if (!show && focus_ == id) {
      focus_ = kNoControl;
    }
  }
}

bool HeadlessDialog::IsVisible(int id) const {
  const ControlState* control = Find(id);
  return control != nullptr && control->visible;
}

void HeadlessDialog::SetFocus(int id) {
  const ControlState* control = Find(id);
  if (control != nullptr && TakesFocus(control->definition->kind) && control->visible && control->enabled) {
    focus_ = id;
  }
}

int HeadlessDialog::AddString(int id, const std::string& text) {
  ControlState* control = FindList(id);
  if (control == nullptr) {
    return -1;
  }
  const int position = InsertPosition(control->items, text, control->definition->style.sorted);
  control->items.insert(control->items.begin() + position, text);
  if (control->selection >= position) {
    ++control->selection;  // the selection stays on its line
  }
  return position;
}

int HeadlessDialog::Count(int id) const {
  const ControlState* control = FindList(id);
  return control != nullptr ? static_cast<int>(control->items.size()) : -1;
}

std::string HeadlessDialog::ItemText(int id, int index) const {
  const ControlState* control = FindList(id);
  if (control == nullptr || index < 0 || index >= static_cast<int>(control->items.size())) {
    return {};
  }
  return control->items[static_cast<std::size_t>(index)];
}

int HeadlessDialog::SetCurSel(int id, int index) {
  ControlState* control = FindList(id);
  if (control == nullptr || control->definition->style.no_selection) {
    return -1;
  }
  const bool inside = index >= 0 && index < static_cast<int>(control->items.size());
  Select(*control, inside ? index : -1);
  return control->selection;
}

int HeadlessDialog::CurSel(int id) const {
  const ControlState* control = FindList(id);
  return control != nullptr ? control->selection : -1;
}

bool HeadlessDialog::SetTopIndex(int id, int index) {
  ControlState* control = FindList(id);
  if (control == nullptr || index < 0 || index >= static_cast<int>(control->items.size())) {
    return false;
  }
  control->top_index = index;
  return true;
}

int HeadlessDialog::TopIndex(int id) const {
  const ControlState* control = FindList(id);
  return control != nullptr ? control->top_index : -1;
}

void HeadlessDialog::RepaintNow(int id) {
  if (ControlState* control = Find(id)) {
    ++control->repaints;
  }
}

void HeadlessDialog::SelectAllLines(int id) {
  ControlState* control = Find(id);
  if (control != nullptr && control->definition->kind == ControlKind::ListBox &&
      control->definition->style.no_selection) {
    control->all_lines_selected = true;
  }
}

bool HeadlessDialog::AllLinesSelected(int id) const {
  const ControlState* control = Find(id);
  return control != nullptr && control->all_lines_selected;
}

void HeadlessDialog::SetProgress(int id, int done, int total) {
  ControlState* control = Find(id);
  if (control != nullptr && control->definition->kind == ControlKind::ProgressBar) {
    control->progress_done = done;
    control->progress_total = total;
  }
}

HeadlessDialog::Progress HeadlessDialog::ProgressOf(int id) const {
  const ControlState* control = Find(id);
  return control != nullptr ? Progress{control->progress_done, control->progress_total} : Progress{};
}

// Helpers.

HeadlessDialog::ControlState* HeadlessDialog::Find(int id) {
  return const_cast<ControlState*>(std::as_const(*this).Find(id));
}

const HeadlessDialog::ControlState* HeadlessDialog::Find(int id) const {
  const auto control =
      std::ranges::find_if(controls_, [id](const ControlState& state) { return state.definition->id == id; });
  if (control == controls_.end()) {
    host_.Report(Name(template_) + " has no control " + std::to_string(id));
    return nullptr;
  }
  return &*control;
}

HeadlessDialog::ControlState* HeadlessDialog::FindList(int id) {
  return const_cast<ControlState*>(std::as_const(*this).FindList(id));
}

const HeadlessDialog::ControlState* HeadlessDialog::FindList(int id) const {
  const ControlState* control = Find(id);
  return control != nullptr && IsList(control->definition->kind) ? control : nullptr;
}

bool HeadlessDialog::Reachable() const {
  return running_ && !ended_ && !busy_ && host_.Top() == this;
}

HeadlessDialog::ControlState* HeadlessDialog::Usable(int id) {
  if (!Reachable()) {
    return nullptr;
  }
  ControlState* control = Find(id);
  return control != nullptr && control->visible && control->enabled ? control : nullptr;
}

void HeadlessDialog::Select(ControlState& control, int index) {
  control.selection = index;
  if (control.definition->kind != ControlKind::ListBox) {
    control.text = index >= 0 ? control.items[static_cast<std::size_t>(index)] : std::string();
  }
}

}  // namespace tolvarine::ui
