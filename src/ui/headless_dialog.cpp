#include "ui/headless_dialog.h"

#include <algorithm>
#include <utility>

#include "ui/access_keys.h"
#include "ui/headless_host.h"

namespace tolvarine::ui {
namespace {

std::string Name(const DialogTemplate& dialog_template) {
  return "dialog " + std::to_string(dialog_template.id) + " \"" + dialog_template.caption + "\"";
}

}  // namespace

HeadlessDialog::HeadlessDialog(HeadlessHost& host, const DialogTemplate& dialog_template,
                               DialogEvents& events)
    : host_(host), template_(dialog_template), events_(events), caption_(dialog_template.caption) {
  ReserveControls(dialog_template.controls.size());
  for (const ControlTemplate& control : dialog_template.controls) {
    AddControl(control, {ControlState{.text = IsList(control.kind) ? std::string() : control.text,
                                      .enabled = !control.style.disabled,
                                      .visible = !control.style.hidden}});
  }
}

// The user.

bool HeadlessDialog::Click(int id) {
  Control* control = Usable(id);
  if (control == nullptr) {
    return false;
  }
  const ControlKind kind = control->definition->kind;
  if (!IsPushButton(kind) && kind != ControlKind::CheckBox) {
    return false;
  }
  if (kind == ControlKind::CheckBox) {
    control->view.checked = !control->view.checked;
  }
  focus_ = id;
  events_.OnControlEvent(id, Notification::Clicked);
  return true;
}

bool HeadlessDialog::Pick(int id, int index) {
  Control* control = Usable(id);
  if (control == nullptr || !Accepts(*control->definition, ControlOperation::Select) ||
      !IsLineOf(index, LineCount(*control))) {
    return false;
  }
  WriteSelection(*control, index);
  focus_ = id;
  events_.OnControlEvent(id, Notification::SelectionChanged);
  return true;
}

bool HeadlessDialog::Type(int id, const std::string& text) {
  Control* control = Usable(id);
  if (control == nullptr || control->definition->kind != ControlKind::DropDown) {
    return false;
  }
  // Typing into a closed drop-down does not select the line it matches.
  control->view.selection = -1;
  control->view.text = text;
  focus_ = id;
  return true;
}

bool HeadlessDialog::FocusOn(int id) {
  const Control* control = Usable(id);
  if (control == nullptr || !Accepts(*control->definition, ControlOperation::Focus)) {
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
  events_.OnControlEvent(kIdOk, Notification::Clicked);
  return true;
}

bool HeadlessDialog::PressCancel() {
  if (!Reachable()) {
    return false;
  }
  events_.OnControlEvent(kIdCancel, Notification::Clicked);
  return true;
}

// What the dialog shows.

std::vector<std::string> HeadlessDialog::Items(int id) const {
  const Control* control = For(id, ControlOperation::Lines);
  return control != nullptr ? control->view.items : std::vector<std::string>();
}

int HeadlessDialog::RepaintCount(int id) const {
  const Control* control = Find(id);
  return control != nullptr ? control->view.repaints : 0;
}

ProgressSteps HeadlessDialog::ProgressOf(int id) const {
  const Control* control = For(id, ControlOperation::Progress);
  return control != nullptr ? control->view.progress : ProgressSteps{};
}

bool HeadlessDialog::AllLinesSelected(int id) const {
  const Control* control = Find(id);
  return control != nullptr && control->view.all_lines_selected;
}

std::vector<MenuItem> HeadlessDialog::SystemMenuItems() const {
  const SystemMenu* menu = events_.WindowMenu();
  return menu != nullptr ? menu->Items() : std::vector<MenuItem>();
}

std::string HeadlessDialog::Describe() const {
  std::string text = caption_ + "\n";
  std::string buttons;
  for (const Control& entry : Controls()) {
    const HeadlessControl& control = entry.view;
    if (!control.visible) {
      continue;
    }
    const ControlTemplate& definition = *entry.definition;
    switch (definition.kind) {
      case ControlKind::PushButton:
      case ControlKind::DefaultPushButton:
        buttons += (buttons.empty() ? "[" : " [") + StripAccessKeys(control.text) + "]";
        break;
      case ControlKind::CheckBox:
        text += (control.checked ? "[x] " : "[ ] ") + StripAccessKeys(control.text) + "\n";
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
        text += "(" + std::to_string(control.progress.done) + " of " +
                std::to_string(control.progress.total) + ")\n";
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

void HeadlessDialog::WriteEnabled(Control& control, bool enabled) {
  control.view.enabled = enabled;
  if (!enabled && focus_ == control.definition->id) {
    focus_ = kNoControl;
  }
}

void HeadlessDialog::WriteVisible(Control& control, bool visible) {
  control.view.visible = visible;
  if (!visible && focus_ == control.definition->id) {
    focus_ = kNoControl;
  }
}

bool HeadlessDialog::InsertLine(Control& list, int position, const std::string& text) {
  list.view.InsertLine(position, text);
  return true;
}

int HeadlessDialog::LineCount(const Control& list) const {
  return list.view.LineCount();
}

std::string HeadlessDialog::LineText(const Control& list, int index) const {
  return list.view.Line(index);
}

void HeadlessDialog::WriteSelection(Control& list, int index) {
  list.view.Select(list.definition->kind, index);
}

bool HeadlessDialog::ScrollTo(Control& list, int index) {
  list.view.top_index = index;
  return true;
}

// Helpers.

void HeadlessDialog::OnMissingControl(int id) const {
  host_.Report(Name(template_) + " has no control " + std::to_string(id));
}

bool HeadlessDialog::Reachable() const {
  return running_ && !ended_ && !busy_ && host_.Top() == this;
}

HeadlessDialog::Control* HeadlessDialog::Usable(int id) {
  if (!Reachable()) {
    return nullptr;
  }
  Control* control = Find(id);
  return control != nullptr && control->view.visible && control->view.enabled ? control : nullptr;
}

}  // namespace tolvarine::ui
