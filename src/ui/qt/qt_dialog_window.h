#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/control_table_window.h"
#include "ui/dialog_template.h"
#include "ui/dialog_units.h"
#include "ui/dialog_window.h"
#include "ui/qt/template_dialog.h"

class QWidget;

namespace tolvarine::ui {

class QtDialogHost;

// What the Qt host keeps of a control.
struct QtControl {
  QWidget* widget = nullptr;
  std::string text;    // the text as set: a static shows it without its access keys
  bool typed = false;  // the user typed into the drop-down's edit field after its last selection
};

// A dialog's window built from its template out of Qt widgets, laid out in dialog units of the template's
// font.

class QtDialogWindow final : public ControlTableWindow<QtControl> {
 public:
  QtDialogWindow(QtDialogHost& host, const DialogTemplate& dialog_template, DialogEvents& events,
                 QWidget* owner);
  ~QtDialogWindow() override;
  QtDialogWindow(const QtDialogWindow&) = delete;
  QtDialogWindow& operator=(const QtDialogWindow&) = delete;

  [[nodiscard]] TemplateDialog& Widget() const { return *dialog_; }
  [[nodiscard]] DialogEvents& Events() const { return events_; }
  [[nodiscard]] const DialogTemplate& Template() const { return template_; }
  [[nodiscard]] DialogBaseUnits BaseUnits() const { return base_; }
  // The widget of the first control with this id, null when there is none.
  [[nodiscard]] QWidget* ControlWidget(int id) const;

  // DialogWindow.
  int RunModal() override;
  void EndModal(int result) override;
  void SetCaption(const std::string& caption) override;
  [[nodiscard]] std::string Caption() const override;
  void SetIcon(int icon_id) override;
  void Minimize() override;
  [[nodiscard]] int Focus() const override;
  void SetBusy(bool busy) override;

 private:
  void WriteText(Control& control, const std::string& text) override;
  [[nodiscard]] std::string ReadText(const Control& control) const override;
  void WriteCheck(Control& control, bool checked) override;
  [[nodiscard]] bool ReadCheck(const Control& control) const override;
  void WriteEnabled(Control& control, bool enabled) override;
  [[nodiscard]] bool ReadEnabled(const Control& control) const override;
  void WriteVisible(Control& control, bool visible) override;
  [[nodiscard]] bool ReadVisible(const Control& control) const override;
  void GiveFocus(Control& control) override;
  [[nodiscard]] bool InsertLine(Control& list, int position, const std::string& text) override;
  [[nodiscard]] int LineCount(const Control& list) const override;
  [[nodiscard]] std::string LineText(const Control& list, int index) const override;
  void WriteSelection(Control& list, int index) override;
  [[nodiscard]] int ReadSelection(const Control& list) const override;
  void MarkAllLines(Control& list) override;
  [[nodiscard]] bool ScrollTo(Control& list, int index) override;
  [[nodiscard]] int ReadTopIndex(const Control& list) const override;
  void Repaint(Control& control) override;
  void ShowProgress(Control& bar, ProgressSteps steps) override;

  void BuildControls();
  // While a progress bar shows: scrolls a window cut to its screen so that the bar and the newest line of
  // its lists are in view.
  [[nodiscard]] bool ProgressShows() const;
  void RevealProgress();
  // Links each label to the control it names, which screen readers show as the control's labelled-by
  // relation.
  void LinkLabels();
  [[nodiscard]] QWidget* MakeWidget(const ControlTemplate& definition);

  QtDialogHost& host_;
  const DialogTemplate& template_;
  DialogEvents& events_;
  std::unique_ptr<TemplateDialog> dialog_;
  DialogBaseUnits base_;
  // What the controls lie on: the dialog, or the surface it scrolls when it is larger than the screen.
  QWidget* surface_ = nullptr;
  bool ended_ = false;
  int result_ = 0;
};

}  // namespace tolvarine::ui
