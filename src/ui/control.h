#pragma once

#include <string>

#include "ui/dialog_template.h"

namespace tolvarine::ui {

class Dialog;
class DialogWindow;

// One control of a dialog, reached by its id: what data exchange binds a member to. A control does nothing,
// and answers -1, 0, false or an empty text, while its dialog is not open.
class Control {
 public:
  Control() = default;
  Control(Dialog* dialog, int id) : dialog_(dialog), id_(id) {}

  [[nodiscard]] int Id() const { return id_; }

  void SetText(const std::string& text);
  [[nodiscard]] std::string GetText() const;
  // 1 ticked, 0 not ticked.
  void SetCheck(int state);
  [[nodiscard]] int GetCheck() const;
  void Enable(bool enable);
  [[nodiscard]] bool IsEnabled() const;
  void Show(bool show);
  [[nodiscard]] bool IsVisible() const;
  void SetFocus();

  // Lists: see DialogWindow.
  int AddString(const std::string& text);
  [[nodiscard]] int GetCount() const;
  [[nodiscard]] std::string GetItemText(int index) const;
  int SetCurSel(int index);
  [[nodiscard]] int GetCurSel() const;
  void SelectAllLines();
  bool SetTopIndex(int index);
  [[nodiscard]] int GetTopIndex() const;

  void RepaintNow();
  // Progress bars.
  void SetProgress(int done, int total);

 private:
  [[nodiscard]] DialogWindow* Window() const;

  Dialog* dialog_ = nullptr;
  int id_ = kStaticId;
};

}  // namespace tolvarine::ui
