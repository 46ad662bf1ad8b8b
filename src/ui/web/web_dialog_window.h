#pragma once

#include <string>
#include <vector>

#include "ui/dialog_template.h"
#include "ui/dialog_window.h"

namespace tolvarine::ui::web {

// A dialog's window drawn by the page: the controls' state is kept here, where the dialog reads it, and each
// change is drawn by the page's script at once. The modal run waits on the page for what the user does, and
// hands it to the dialog; while the window is busy the page drops the user's input.
class WebDialogWindow final : public DialogWindow {
 public:
  WebDialogWindow(const DialogTemplate& dialog_template, DialogEvents& events);
  ~WebDialogWindow() override;
  WebDialogWindow(const WebDialogWindow&) = delete;
  WebDialogWindow& operator=(const WebDialogWindow&) = delete;

  int RunModal() override;
  void EndModal(int result) override;
  void SetCaption(const std::string& caption) override;
  [[nodiscard]] std::string Caption() const override { return caption_; }
  void SetIcon(int icon_id) override { icon_id_ = icon_id; }
  void Minimize() override;
  [[nodiscard]] bool HasControl(int id) const override { return Find(id) != nullptr; }
  void SetText(int id, const std::string& text) override;
  [[nodiscard]] std::string Text(int id) const override;
  void SetCheck(int id, int state) override;
  [[nodiscard]] int Check(int id) const override;
  void Enable(int id, bool enable) override;
  [[nodiscard]] bool IsEnabled(int id) const override;
  void Show(int id, bool show) override;
  [[nodiscard]] bool IsVisible(int id) const override;
  void SetFocus(int id) override;
  [[nodiscard]] int Focus() const override { return focus_; }
  int AddString(int id, const std::string& text) override;
  [[nodiscard]] int Count(int id) const override;
  [[nodiscard]] std::string ItemText(int id, int index) const override;
  int SetCurSel(int id, int index) override;
  [[nodiscard]] int CurSel(int id) const override;
  void SelectAllLines(int id) override;
  bool SetTopIndex(int id, int index) override;
  [[nodiscard]] int TopIndex(int id) const override;
  // The page draws every change at once; there is nothing to hurry.
  void RepaintNow(int /*id*/) override {}
  void SetProgress(int id, int done, int total) override;
  void SetBusy(bool busy) override;

 private:
  struct ControlState {
    const ControlTemplate* definition = nullptr;
    std::string text;
    int check = 0;
    bool enabled = true;
    bool visible = true;
    std::vector<std::string> items;
    int selection = -1;
    int top_index = 0;
  };

  [[nodiscard]] const ControlState* Find(int id) const;
  [[nodiscard]] ControlState* Find(int id);
  [[nodiscard]] ControlState* FindList(int id);
  [[nodiscard]] const ControlState* FindList(int id) const;
  // Takes what the page reports the user did, and tells the dialog.
  void Dispatch(int event);
  [[nodiscard]] std::string EventText() const;

  DialogEvents& events_;
  int window_;
  std::vector<ControlState> controls_;
  std::string caption_;
  int focus_ = kNoControl;
  int icon_id_ = 0;
  bool ended_ = false;
  int result_ = 0;
};

}  // namespace tolvarine::ui::web
