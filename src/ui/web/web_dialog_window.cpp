#include "ui/web/web_dialog_window.h"

#include "platform/web/page_imports.h"
#include "ui/list_order.h"
#include "ui/system_menu.h"
#include "ui/web/page_ui_imports.h"
#include "ui/web/template_json.h"

namespace tolvarine::ui::web {

WebDialogWindow::WebDialogWindow(const DialogTemplate& dialog_template, DialogEvents& events)
    : events_(events), caption_(dialog_template.caption) {
  const std::string json = TemplateJson(dialog_template);
  window_ = tolvarine_ui_create(json.data(), json.size());
  controls_.reserve(dialog_template.controls.size());
  for (const ControlTemplate& control : dialog_template.controls) {
    controls_.push_back({.definition = &control,
                         .text = control.text,
                         .enabled = !control.style.disabled,
                         .visible = !control.style.hidden});
  }
}

WebDialogWindow::~WebDialogWindow() {
  tolvarine_ui_destroy(window_);
}

int WebDialogWindow::RunModal() {
  const SystemMenu* menu = events_.WindowMenu();
  const std::string menu_json = menu != nullptr ? MenuJson(menu->Items()) : std::string("null");
  tolvarine_ui_show(window_, menu_json.data(), menu_json.size());
  while (!ended_) {
    Dispatch(platform::web::SuspendOnPage([this] { return tolvarine_ui_wait_event(window_); }));
  }
  tolvarine_ui_hide(window_);
  return result_;
}

void WebDialogWindow::EndModal(int result) {
  ended_ = true;
  result_ = result;
}

std::string WebDialogWindow::EventText() const {
  std::string text(tolvarine_ui_event_text_length(window_), '\0');
  tolvarine_ui_event_text(window_, text.data(), text.size());
  return text;
}

void WebDialogWindow::Dispatch(int event) {
  const int id = tolvarine_ui_event_control(window_);
  const int value = tolvarine_ui_event_value(window_);
  switch (static_cast<PageEvent>(event)) {
    case PageEvent::Clicked:
      if (ControlState* control = Find(id)) {
        focus_ = id;
        if (control->definition->kind == ControlKind::CheckBox) {
          control->check = value;
        }
        events_.OnControlEvent(id, Notification::Clicked);
      }
      break;
    case PageEvent::SelectionChanged:
      if (ControlState* control = FindList(id)) {
        focus_ = id;
        control->selection = value;
        if (value >= 0 && value < static_cast<int>(control->items.size())) {
          control->text = control->items[static_cast<std::size_t>(value)];
        }
        events_.OnControlEvent(id, Notification::SelectionChanged);
      }
      break;
    case PageEvent::Typed:
      if (ControlState* control = Find(id)) {
        focus_ = id;
        control->text = EventText();
        control->selection = -1;
      }
      break;
    case PageEvent::Focus:
      if (Find(id) != nullptr) {
        focus_ = id;
      }
      break;
    case PageEvent::Enter:
      events_.OnEnterKey();
      break;
    case PageEvent::Escape:
      events_.OnEscapeKey();
      break;
    case PageEvent::CloseBox:
      events_.OnCloseBox();
      break;
    case PageEvent::MenuCommand:
      events_.OnSystemMenuCommand(value);
      break;
    case PageEvent::Shortcut:
      events_.OnShortcut(static_cast<Shortcut>(value));
      break;
  }
}

void WebDialogWindow::SetCaption(const std::string& caption) {
  caption_ = caption;
  tolvarine_ui_set_caption(window_, caption.data(), caption.size());
}

void WebDialogWindow::Minimize() {
  tolvarine_ui_minimize(window_);
}

const WebDialogWindow::ControlState* WebDialogWindow::Find(int id) const {
  for (const ControlState& control : controls_) {
    if (control.definition->id == id) {
      return &control;
    }
  }
  return nullptr;
}

WebDialogWindow::ControlState* WebDialogWindow::Find(int id) {
  return const_cast<ControlState*>(static_cast<const WebDialogWindow&>(*this).Find(id));
}

const WebDialogWindow::ControlState* WebDialogWindow::FindList(int id) const {
  const ControlState* control = Find(id);
  return control != nullptr && IsList(control->definition->kind) ? control : nullptr;
}

WebDialogWindow::ControlState* WebDialogWindow::FindList(int id) {
  return const_cast<ControlState*>(static_cast<const WebDialogWindow&>(*this).FindList(id));
}

void WebDialogWindow::SetText(int id, const std::string& text) {
  ControlState* control = Find(id);
  if (control == nullptr || control->definition->kind == ControlKind::ListBox ||
      control->definition->kind == ControlKind::DropDownList) {
    return;
  }
  control->text = text;
  tolvarine_ui_set_text(window_, id, text.data(), text.size());
}

std::string WebDialogWindow::Text(int id) const {
  const ControlState* control = Find(id);
  return control != nullptr ? control->text : std::string();
}

void WebDialogWindow::SetCheck(int id, int state) {
  ControlState* control = Find(id);
  if (control == nullptr || control->definition->kind != ControlKind::CheckBox) {
    return;
  }
  control->check = state;
  tolvarine_ui_set_check(window_, id, state);
}

int WebDialogWindow::Check(int id) const {
  const ControlState* control = Find(id);
  return control != nullptr && control->definition->kind == ControlKind::CheckBox ? control->check : 0;
}

void WebDialogWindow::Enable(int id, bool enable) {
  if (ControlState* control = Find(id)) {
    control->enabled = enable;
    tolvarine_ui_enable(window_, id, enable ? 1 : 0);
  }
}

bool WebDialogWindow::IsEnabled(int id) const {
  const ControlState* control = Find(id);
  return control != nullptr && control->enabled;
}

void WebDialogWindow::Show(int id, bool show) {
  if (ControlState* control = Find(id)) {
    control->visible = show;
    tolvarine_ui_show_control(window_, id, show ? 1 : 0);
  }
}

bool WebDialogWindow::IsVisible(int id) const {
  const ControlState* control = Find(id);
  return control != nullptr && control->visible;
}

void WebDialogWindow::SetFocus(int id) {
  if (Find(id) != nullptr) {
    focus_ = id;
    tolvarine_ui_focus(window_, id);
  }
}

int WebDialogWindow::AddString(int id, const std::string& text) {
  ControlState* control = FindList(id);
  if (control == nullptr) {
    return -1;
  }
  const int index = InsertPosition(control->items, text, control->definition->style.sorted);
  control->items.insert(control->items.begin() + index, text);
  if (control->selection >= index) {
    ++control->selection;
  }
  tolvarine_ui_insert_item(window_, id, index, text.data(), text.size());
  return index;
}

int WebDialogWindow::Count(int id) const {
  const ControlState* control = FindList(id);
  return control != nullptr ? static_cast<int>(control->items.size()) : -1;
}

std::string WebDialogWindow::ItemText(int id, int index) const {
  const ControlState* control = FindList(id);
  if (control == nullptr || index < 0 || index >= static_cast<int>(control->items.size())) {
    return {};
  }
  return control->items[static_cast<std::size_t>(index)];
}

int WebDialogWindow::SetCurSel(int id, int index) {
  ControlState* control = FindList(id);
  if (control == nullptr) {
    return -1;
  }
  if (index < 0 || index >= static_cast<int>(control->items.size())) {
    control->selection = -1;
  } else {
    control->selection = index;
    if (control->definition->kind != ControlKind::ListBox) {
      control->text = control->items[static_cast<std::size_t>(index)];
    }
  }
  tolvarine_ui_select(window_, id, control->selection);
  return control->selection;
}

int WebDialogWindow::CurSel(int id) const {
  const ControlState* control = FindList(id);
  return control != nullptr ? control->selection : -1;
}

void WebDialogWindow::SelectAllLines(int id) {
  const ControlState* control = Find(id);
  if (control != nullptr && control->definition->kind == ControlKind::ListBox &&
      control->definition->style.no_selection) {
    tolvarine_ui_select_all_lines(window_, id);
  }
}

bool WebDialogWindow::SetTopIndex(int id, int index) {
  ControlState* control = FindList(id);
  if (control == nullptr || index < 0 || index >= static_cast<int>(control->items.size())) {
    return false;
  }
  control->top_index = index;
  tolvarine_ui_set_top(window_, id, index);
  return true;
}

int WebDialogWindow::TopIndex(int id) const {
  const ControlState* control = FindList(id);
  return control != nullptr ? control->top_index : -1;
}

void WebDialogWindow::SetProgress(int id, int done, int total) {
  tolvarine_ui_progress(window_, id, done, total);
}

void WebDialogWindow::SetBusy(bool busy) {
  tolvarine_ui_busy(window_, busy ? 1 : 0);
}

}  // namespace tolvarine::ui::web
