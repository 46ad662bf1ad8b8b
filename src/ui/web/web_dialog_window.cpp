#include "ui/web/web_dialog_window.h"

#include <utility>

#include "platform/web/page_imports.h"
#include "ui/control_rules.h"
#include "ui/system_menu.h"
#include "ui/web/page_ui_imports.h"
#include "ui/web/template_json.h"

namespace tolvarine::ui::web {

WebDialogWindow::WebDialogWindow(const DialogTemplate& dialog_template, DialogEvents& events,
                                 OpenHook on_open)
    : events_(events), on_open_(std::move(on_open)), caption_(dialog_template.caption) {
  const std::string json = TemplateJson(dialog_template);
  window_ = tolvarine_ui_create(json.data(), json.size());
  ReserveControls(dialog_template.controls.size());
  for (const ControlTemplate& control : dialog_template.controls) {
    AddControl(control, {.text = IsList(control.kind) ? std::string() : control.text,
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
  if (on_open_) {
    on_open_(*this);
  }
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
      if (Control* control = Find(id)) {
        focus_ = id;
        if (control->definition->kind == ControlKind::CheckBox) {
          control->view.checked = value != 0;
        }
        events_.OnControlEvent(id, Notification::Clicked);
      }
      break;
    case PageEvent::SelectionChanged:
      if (Control* control = For(id, ControlOperation::Select)) {
        focus_ = id;
        control->view.selection = SelectionFor(value, LineCount(*control));
        if (control->view.selection >= 0 && control->definition->kind != ControlKind::ListBox) {
          control->view.text = LineText(*control, control->view.selection);
        }
        events_.OnControlEvent(id, Notification::SelectionChanged);
      }
      break;
    case PageEvent::Typed:
      if (Control* control = Find(id)) {
        focus_ = id;
        control->view.text = EventText();
        control->view.selection = -1;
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

void WebDialogWindow::WriteText(Control& control, const std::string& text) {
  control.view.text = text;
  tolvarine_ui_set_text(window_, control.definition->id, text.data(), text.size());
}

void WebDialogWindow::WriteCheck(Control& control, bool checked) {
  control.view.checked = checked;
  tolvarine_ui_set_check(window_, control.definition->id, checked ? 1 : 0);
}

void WebDialogWindow::WriteEnabled(Control& control, bool enabled) {
  control.view.enabled = enabled;
  tolvarine_ui_enable(window_, control.definition->id, enabled ? 1 : 0);
}

void WebDialogWindow::WriteVisible(Control& control, bool visible) {
  control.view.visible = visible;
  tolvarine_ui_show_control(window_, control.definition->id, visible ? 1 : 0);
}

void WebDialogWindow::GiveFocus(Control& control) {
  focus_ = control.definition->id;
  tolvarine_ui_focus(window_, focus_);
}

bool WebDialogWindow::InsertLine(Control& list, int position, const std::string& text) {
  list.view.InsertLine(position, text);
  tolvarine_ui_insert_item(window_, list.definition->id, position, text.data(), text.size());
  return true;
}

int WebDialogWindow::LineCount(const Control& list) const {
  return list.view.LineCount();
}

std::string WebDialogWindow::LineText(const Control& list, int index) const {
  return list.view.Line(index);
}

void WebDialogWindow::WriteSelection(Control& list, int index) {
  list.view.Select(list.definition->kind, index);
  tolvarine_ui_select(window_, list.definition->id, index);
}

void WebDialogWindow::MarkAllLines(Control& list) {
  tolvarine_ui_select_all_lines(window_, list.definition->id);
}

bool WebDialogWindow::ScrollTo(Control& list, int index) {
  list.view.top_index = index;
  tolvarine_ui_set_top(window_, list.definition->id, index);
  return true;
}

void WebDialogWindow::ShowProgress(Control& bar, ProgressSteps steps) {
  tolvarine_ui_progress(window_, bar.definition->id, steps.done, steps.total);
}

void WebDialogWindow::SetBusy(bool busy) {
  tolvarine_ui_busy(window_, busy ? 1 : 0);
}

}  // namespace tolvarine::ui::web
