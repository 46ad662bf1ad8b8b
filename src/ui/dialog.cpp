#include "ui/dialog.h"

namespace tolvarine::ui {

Dialog::Dialog(DialogHost& host, const DialogTemplate& dialog_template)
    : host_(host), template_(dialog_template) {}

Dialog::~Dialog() = default;

int Dialog::DoModal() {
  UiThreadQueue& queue = host_.UiQueue();
  if (!queue.IsOnUiThread()) {
    // The whole run (window, OnInitDialog, handlers, the members' exchange) happens on the windows' thread
    // while this one waits; the caller reads the members only after that.
    int result = -1;
    queue.Call([this, &result] { result = DoModal(); });
    return result;
  }
  if (window_ != nullptr) {
    return -1;  // already running
  }
  window_ = host_.CreateDialogWindow(template_, *this);
  if (window_ == nullptr) {
    return -1;
  }
  ended_ = false;
  result_ = 0;
  if (busy_) {
    window_->SetBusy(true);
  }
  if (template_.style.system_menu) {
    system_menu_.emplace();
    if (template_.style.minimize_box) {
      system_menu_->AppendItem(kMinimizeCommand, "Mi&nimize");
    }
    system_menu_->AppendItem(kCloseCommand, "&Close");
  }
  if (OnInitDialog() && !ended_) {
    const int first = FirstTabStop();
    if (first != kNoControl) {
      window_->SetFocus(first);
    }
  }
  const int result = ended_ ? result_ : window_->RunModal();
  window_.reset();
  system_menu_.reset();
  return result;
}

void Dialog::EndDialog(int result) {
  if (window_ == nullptr) {
    return;
  }
  ended_ = true;
  result_ = result;
  window_->EndModal(result);
}

bool Dialog::UpdateData(bool save_and_validate) {
  DataExchange dx(*this, save_and_validate);
  DoDataExchange(dx);
  return !dx.Failed();
}

SystemMenu* Dialog::GetSystemMenu() {
  return system_menu_ ? &*system_menu_ : nullptr;
}

void Dialog::SetCaption(const std::string& caption) {
  if (window_ != nullptr) {
    window_->SetCaption(caption);
  }
}

std::string Dialog::Caption() const {
  return window_ != nullptr ? window_->Caption() : std::string();
}

void Dialog::SetIcon(int icon_id) {
  if (window_ != nullptr) {
    window_->SetIcon(icon_id);
  }
}

void Dialog::SetBusy(bool busy) {
  busy_ = busy;
  if (window_ != nullptr) {
    window_->SetBusy(busy);
  }
}

void Dialog::GotoDlgCtrl(int id) {
  Item(id).SetFocus();
}

void Dialog::DoDataExchange(DataExchange& /*dx*/) {}

bool Dialog::OnInitDialog() {
  FillListsFromTemplate();
  if (!UpdateData(false)) {
    EndDialog(-1);
    return false;
  }
  return true;
}

void Dialog::OnOK() {
  if (UpdateData(true)) {
    EndDialog(kIdOk);
  }
}

void Dialog::OnCancel() {
  EndDialog(kIdCancel);
}

void Dialog::OnSysCommand(int command) {
  if (command == kCloseCommand) {
    OnControlEvent(kIdCancel, Notification::Clicked);
  } else if (command == kMinimizeCommand && window_ != nullptr) {
    window_->Minimize();
  }
}

void Dialog::MapClicked(int id, std::function<void()> handler) {
  message_map_[{id, Notification::Clicked}] = std::move(handler);
}

void Dialog::MapSelectionChange(int id, std::function<void()> handler) {
  message_map_[{id, Notification::SelectionChanged}] = std::move(handler);
}

void Dialog::MapShortcut(Shortcut shortcut, std::function<void()> handler) {
  shortcuts_[shortcut] = std::move(handler);
}

int Dialog::FirstTabStop() const {
  for (const ControlTemplate& control : template_.controls) {
    if (TakesFocus(control.kind) && control.style.tab_stop && window_->IsVisible(control.id) &&
        window_->IsEnabled(control.id)) {
      return control.id;
    }
  }
  return kNoControl;
}

void Dialog::FillListsFromTemplate() {
  for (const ControlTemplate& control : template_.controls) {
    for (const std::string& item : control.items) {
      window_->AddString(control.id, item);
    }
  }
}

void Dialog::OnControlEvent(int id, Notification notification) {
  if (busy_) {
    return;
  }
  const auto entry = message_map_.find({id, notification});
  if (entry != message_map_.end()) {
    // A copy: the handler may change the map while it runs.
    const std::function<void()> handler = entry->second;
    handler();
  } else if (notification == Notification::Clicked && id == kIdOk) {
    OnOK();
  } else if (notification == Notification::Clicked && id == kIdCancel) {
    OnCancel();
  }
}

void Dialog::OnEnterKey() {
  if (window_ == nullptr || busy_) {
    return;
  }
  const int focus = window_->Focus();
  const ControlTemplate* focused = template_.Find(focus);
  if (focused != nullptr && IsPushButton(focused->kind) && window_->IsEnabled(focus)) {
    OnControlEvent(focus, Notification::Clicked);
    return;
  }
  if (const ControlTemplate* default_button = template_.DefaultButton()) {
    if (window_->IsEnabled(default_button->id)) {
      OnControlEvent(default_button->id, Notification::Clicked);
    }
    return;
  }
  OnControlEvent(kIdOk, Notification::Clicked);
}

void Dialog::OnEscapeKey() {
  OnControlEvent(kIdCancel, Notification::Clicked);
}

void Dialog::OnCloseBox() {
  if (system_menu_ && !busy_) {
    OnSysCommand(kCloseCommand);
  }
}

void Dialog::OnSystemMenuCommand(int command) {
  if (system_menu_ && !busy_ && system_menu_->Contains(command)) {
    OnSysCommand(command);
  }
}

void Dialog::OnShortcut(Shortcut shortcut) {
  const auto entry = shortcuts_.find(shortcut);
  if (entry != shortcuts_.end() && !busy_) {
    const std::function<void()> handler = entry->second;
    handler();
  }
}

const SystemMenu* Dialog::WindowMenu() const {
  return system_menu_ ? &*system_menu_ : nullptr;
}

}  // namespace tolvarine::ui
