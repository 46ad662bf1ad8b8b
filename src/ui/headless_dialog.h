#pragma once

#include <string>
#include <vector>

#include "ui/control_rules.h"
#include "ui/control_state.h"
#include "ui/control_table_window.h"
#include "ui/dialog_template.h"
#include "ui/dialog_window.h"
#include "ui/system_menu.h"

namespace tolvarine::ui {

class HeadlessHost;

// What the headless host keeps of a control: what a screen would show of it.
struct HeadlessControl : ControlState {
  int repaints = 0;
  bool all_lines_selected = false;
  ProgressSteps progress;
};

// An open dialog of the headless host: its window, kept in memory, and what a script does as the user.
//
// The user's actions answer false, and change nothing, when a user could not do them: on a dialog that has
// ended or lies under another modal dialog, on a hidden or disabled control, on a control of the wrong kind.
class HeadlessDialog final : public ControlTableWindow<HeadlessControl> {
 public:
  HeadlessDialog(HeadlessHost& host, const DialogTemplate& dialog_template, DialogEvents& events);

  // The user.
  // Presses a push button, or ticks or unticks a check box; the control takes the focus.
  [[nodiscard]] bool Click(int id);
  // Picks line `index` of a drop-down or of a list box that allows a selection.
  [[nodiscard]] bool Pick(int id, int index);
  // Types into the edit field of a drop-down; the list then has no selection.
  [[nodiscard]] bool Type(int id, const std::string& text);
  // Moves the focus to a control, as with the Tab key or a click that changes nothing.
  [[nodiscard]] bool FocusOn(int id);
  [[nodiscard]] bool PressEnter();
  [[nodiscard]] bool PressEscape();
  // False when the dialog has no window menu, and so no close box.
  [[nodiscard]] bool ClickCloseBox();
  [[nodiscard]] bool ChooseFromSystemMenu(int command);
  [[nodiscard]] bool Press(Shortcut shortcut);

  // The host acting for the user, as a program that ends a dialog after a while: the kIdOk or kIdCancel
  // command, which runs the same handlers as the dialog's OK or Cancel button.
  [[nodiscard]] bool PressOk();
  [[nodiscard]] bool PressCancel();

  // What the dialog shows.
  [[nodiscard]] int TemplateId() const { return template_.id; }
  [[nodiscard]] bool Ended() const { return ended_; }
  [[nodiscard]] int Result() const { return result_; }
  [[nodiscard]] std::vector<std::string> Items(int id) const;
  // How often the control was drawn at once.
  [[nodiscard]] int RepaintCount(int id) const;
  // What the bar shows: its steps kept within its total.
  [[nodiscard]] ProgressSteps ProgressOf(int id) const;
  // Whether every line of the list is marked.
  [[nodiscard]] bool AllLinesSelected(int id) const;
  // A busy window takes no input from the user: every action above answers false.
  [[nodiscard]] bool IsBusy() const { return busy_; }
  [[nodiscard]] int IconId() const { return icon_id_; }
  [[nodiscard]] bool IsMinimized() const { return minimized_; }
  [[nodiscard]] bool HasCloseBox() const { return events_.WindowMenu() != nullptr; }
  // The window menu's entries; empty without one.
  [[nodiscard]] std::vector<MenuItem> SystemMenuItems() const;
  // The caption and every visible control's text, one per line, buttons last, as a person would read it.
  [[nodiscard]] std::string Describe() const;

  // DialogWindow.
  int RunModal() override;
  void EndModal(int result) override;
  void SetCaption(const std::string& caption) override { caption_ = caption; }
  [[nodiscard]] std::string Caption() const override { return caption_; }
  void SetIcon(int icon_id) override { icon_id_ = icon_id; }
  void Minimize() override { minimized_ = true; }
  [[nodiscard]] int Focus() const override { return focus_; }
  void SetBusy(bool busy) override { busy_ = busy; }

 private:
  void OnMissingControl(int id) const override;
  void WriteText(Control& control, const std::string& text) override { control.view.text = text; }
  [[nodiscard]] std::string ReadText(const Control& control) const override { return control.view.text; }
  void WriteCheck(Control& control, bool checked) override { control.view.checked = checked; }
  [[nodiscard]] bool ReadCheck(const Control& control) const override { return control.view.checked; }
  void WriteEnabled(Control& control, bool enabled) override;
  [[nodiscard]] bool ReadEnabled(const Control& control) const override { return control.view.enabled; }
  void WriteVisible(Control& control, bool visible) override;
  [[nodiscard]] bool ReadVisible(const Control& control) const override { return control.view.visible; }
  void GiveFocus(Control& control) override { focus_ = control.definition->id; }
  [[nodiscard]] bool InsertLine(Control& list, int position, const std::string& text) override;
  [[nodiscard]] int LineCount(const Control& list) const override;
  [[nodiscard]] std::string LineText(const Control& list, int index) const override;
  void WriteSelection(Control& list, int index) override;
  [[nodiscard]] int ReadSelection(const Control& list) const override { return list.view.selection; }
  void MarkAllLines(Control& list) override { list.view.all_lines_selected = true; }
  [[nodiscard]] bool ScrollTo(Control& list, int index) override;
  [[nodiscard]] int ReadTopIndex(const Control& list) const override { return list.view.top_index; }
  void Repaint(Control& control) override { ++control.view.repaints; }
  void ShowProgress(Control& bar, ProgressSteps steps) override { bar.view.progress = steps; }

  // The dialog is on top and running: the user can reach it.
  [[nodiscard]] bool Reachable() const;
  // Reachable, and the control is there, shown and enabled.
  [[nodiscard]] Control* Usable(int id);

  HeadlessHost& host_;
  const DialogTemplate& template_;
  DialogEvents& events_;
  std::string caption_;
  int focus_ = kNoControl;
  int icon_id_ = 0;
  bool minimized_ = false;
  bool running_ = false;
  bool busy_ = false;
  bool ended_ = false;
  int result_ = 0;
};

}  // namespace tolvarine::ui
