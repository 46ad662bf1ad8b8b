#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/control_state.h"
#include "ui/control_table_window.h"
#include "ui/dialog_template.h"
#include "ui/dialog_window.h"

namespace tolvarine::ui::web {

// What the module keeps of a control drawn by the page: what the dialog reads back.
using WebControl = ControlState;

// A dialog's window drawn by the page: the controls' state is kept here, where the dialog reads it, and each
// change is drawn by the page's script at once. The modal run waits on the page for what the user does, and
// hands it to the dialog; while the window is busy the page drops the user's input.
class WebDialogWindow final : public ControlTableWindow<WebControl> {
 public:
  using OpenHook = std::function<void(WebDialogWindow& window)>;

  WebDialogWindow(const DialogTemplate& dialog_template, DialogEvents& events, OpenHook on_open = {});
  ~WebDialogWindow() override;
  WebDialogWindow(const WebDialogWindow&) = delete;
  WebDialogWindow& operator=(const WebDialogWindow&) = delete;

  int RunModal() override;
  void EndModal(int result) override;
  void SetCaption(const std::string& caption) override;
  [[nodiscard]] std::string Caption() const override { return caption_; }
  void SetIcon(int icon_id) override { icon_id_ = icon_id; }
  void Minimize() override;
  [[nodiscard]] int Focus() const override { return focus_; }
  void SetBusy(bool busy) override;

 private:
  void WriteText(Control& control, const std::string& text) override;
  [[nodiscard]] std::string ReadText(const Control& control) const override { return control.view.text; }
  void WriteCheck(Control& control, bool checked) override;
  [[nodiscard]] bool ReadCheck(const Control& control) const override { return control.view.checked; }
  void WriteEnabled(Control& control, bool enabled) override;
  [[nodiscard]] bool ReadEnabled(const Control& control) const override { return control.view.enabled; }
  void WriteVisible(Control& control, bool visible) override;
  [[nodiscard]] bool ReadVisible(const Control& control) const override { return control.view.visible; }
  void GiveFocus(Control& control) override;
  [[nodiscard]] bool InsertLine(Control& list, int position, const std::string& text) override;
  [[nodiscard]] int LineCount(const Control& list) const override;
  [[nodiscard]] std::string LineText(const Control& list, int index) const override;
  void WriteSelection(Control& list, int index) override;
  [[nodiscard]] int ReadSelection(const Control& list) const override { return list.view.selection; }
  void MarkAllLines(Control& list) override;
  [[nodiscard]] bool ScrollTo(Control& list, int index) override;
  [[nodiscard]] int ReadTopIndex(const Control& list) const override { return list.view.top_index; }
  // The page draws every change at once; there is nothing to hurry.
  void Repaint(Control& /*control*/) override {}
  void ShowProgress(Control& bar, ProgressSteps steps) override;

  // Takes what the page reports the user did, and tells the dialog.
  void Dispatch(int event);
  [[nodiscard]] std::string EventText() const;

  DialogEvents& events_;
  OpenHook on_open_;
  int window_;
  std::string caption_;
  int focus_ = kNoControl;
  int icon_id_ = 0;
  bool ended_ = false;
  int result_ = 0;
};

}  // namespace tolvarine::ui::web
