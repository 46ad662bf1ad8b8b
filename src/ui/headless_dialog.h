#pragma once

#include <string>
#include <vector>

#include "ui/dialog_template.h"
#include "ui/dialog_window.h"
#include "ui/system_menu.h"

namespace tolvarine::ui {

class HeadlessHost;

// An open dialog of the headless host: its window, kept in memory, and what a script does as the user.
//
// The user's actions answer false, and change nothing, when a user could not do them: on a dialog that has
// ended or lies under another modal dialog, on a hidden or disabled control, on a control of the wrong kind.
class HeadlessDialog final : public DialogWindow {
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

  // The host acting for the user, as a program that ends a dialog after a while: the IDOK or IDCANCEL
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
  struct Progress {
    int done = 0;
    int total = 0;
    friend bool operator==(const Progress&, const Progress&) = default;
  };
  [[nodiscard]] Progress ProgressOf(int id) const;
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
  [[nodiscard]] bool HasControl(int id) const override;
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
  // Whether every line of the list is marked.
  [[nodiscard]] bool AllLinesSelected(int id) const;
  bool SetTopIndex(int id, int index) override;
  [[nodiscard]] int TopIndex(int id) const override;
  void RepaintNow(int id) override;
  void SetProgress(int id, int done, int total) override;
  void SetBusy(bool busy) override { busy_ = busy; }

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
    int repaints = 0;
    bool all_lines_selected = false;
    int progress_done = 0;
    int progress_total = 0;
  };

  [[nodiscard]] ControlState* Find(int id);
  [[nodiscard]] const ControlState* Find(int id) const;
  [[nodiscard]] const ControlState* FindList(int id) const;
  [[nodiscard]] ControlState* FindList(int id);
  // The dialog is on top and running: the user can reach it.
  [[nodiscard]] bool Reachable() const;
  // Reachable, and the control is there, shown and enabled.
  [[nodiscard]] ControlState* Usable(int id);
  void Select(ControlState& control, int index);

  HeadlessHost& host_;
  const DialogTemplate& template_;
  DialogEvents& events_;
  std::vector<ControlState> controls_;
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
