/*
 * Forwards each operation on a control to the window of its dialog, adding the control's id. The
 * window is looked up again on each call, so a Control obtained before DoModal starts to work once
 * the window exists and goes quiet when it is gone. What a kind of control accepts, and which
 * indexes count, is decided by the window and not here. The Dialog is held by plain pointer and
 * must outlive the controls that refer to it.
 */
#include "ui/control.h"

#include "ui/dialog.h"

namespace tolvarine::ui {

// Null for a default-constructed control, which has no dialog, as well as for a dialog that is not
// open; callers test this one result for both.
DialogWindow* Control::Window() const {
  return dialog_ != nullptr ? dialog_->Window() : nullptr;
}

void Control::SetText(const std::string& text) {
  if (DialogWindow* window = Window()) {
    window->SetText(id_, text);
  }
}

std::string Control::GetText() const {
  const DialogWindow* window = Window();
  return window != nullptr ? window->Text(id_) : std::string();
}

void Control::SetCheck(int state) {
  if (DialogWindow* window = Window()) {
    window->SetCheck(id_, state);
  }
}

int Control::GetCheck() const {
  const DialogWindow* window = Window();
  return window != nullptr ? window->Check(id_) : 0;
}

void Control::Enable(bool enable) {
  if (DialogWindow* window = Window()) {
    window->Enable(id_, enable);
  }
}

bool Control::IsEnabled() const {
  const DialogWindow* window = Window();
  return window != nullptr && window->IsEnabled(id_);
}

void Control::Show(bool show) {
  if (DialogWindow* window = Window()) {
    window->Show(id_, show);
  }
}

bool Control::IsVisible() const {
  const DialogWindow* window = Window();
  return window != nullptr && window->IsVisible(id_);
}

void Control::SetFocus() {
  if (DialogWindow* window = Window()) {
    window->SetFocus(id_);
  }
}

int Control::AddString(const std::string& text) {
  DialogWindow* window = Window();
  return window != nullptr ? window->AddString(id_, text) : -1;
}

int Control::GetCount() const {
  const DialogWindow* window = Window();
  // -1 tells a closed dialog from an empty list, which counts 0.
  return window != nullptr ? window->Count(id_) : -1;
}

std::string Control::GetItemText(int index) const {
  const DialogWindow* window = Window();
  return window != nullptr ? window->ItemText(id_, index) : std::string();
}

int Control::SetCurSel(int index) {
  DialogWindow* window = Window();
  // With three lines, index 3 clears the selection and answers -1.
  return window != nullptr ? window->SetCurSel(id_, index) : -1;
}

int Control::GetCurSel() const {
  const DialogWindow* window = Window();
  return window != nullptr ? window->CurSel(id_) : -1;
}

bool Control::SetTopIndex(int index) {
  DialogWindow* window = Window();
  return window != nullptr && window->SetTopIndex(id_, index);
}

int Control::GetTopIndex() const {
  const DialogWindow* window = Window();
  return window != nullptr ? window->TopIndex(id_) : -1;
}

void Control::RepaintNow() {
  if (DialogWindow* window = Window()) {
    window->RepaintNow(id_);
  }
}

void Control::SelectAllLines() {
  if (DialogWindow* window = Window()) {
    window->SelectAllLines(id_);
  }
}

void Control::SetProgress(int done, int total) {
  if (DialogWindow* window = Window()) {
    // The window clamps the pair: 12 of 10 shows as 10 of 10.
    window->SetProgress(id_, done, total);
  }
}

}  // namespace tolvarine::ui
