#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/dialog_template.h"
#include "ui/dialog_units.h"
#include "ui/dialog_window.h"
#include "ui/qt/template_dialog.h"

class QWidget;

namespace tolvarine::ui {

class QtDialogHost;

// A dialog's window built from its template out of Qt widgets, laid out in dialog units of the template's
// font.
class QtDialogWindow final : public DialogWindow {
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
  [[nodiscard]] int Focus() const override;
  int AddString(int id, const std::string& text) override;
  [[nodiscard]] int Count(int id) const override;
  [[nodiscard]] std::string ItemText(int id, int index) const override;
  int SetCurSel(int id, int index) override;
  [[nodiscard]] int CurSel(int id) const override;
  void SelectAllLines(int id) override;
  bool SetTopIndex(int id, int index) override;
  [[nodiscard]] int TopIndex(int id) const override;
  void RepaintNow(int id) override;
  void SetProgress(int id, int done, int total) override;
  void SetBusy(bool busy) override;

 private:
  struct ControlView {
    const ControlTemplate* definition = nullptr;
    QWidget* widget = nullptr;
    std::string text;    // the text as set: a static shows it without its access keys
    bool typed = false;  // the user typed into the drop-down's edit field after its last selection
  };

  void BuildControls();
  [[nodiscard]] QWidget* MakeWidget(const ControlTemplate& definition);
  [[nodiscard]] const ControlView* Find(int id) const;
  [[nodiscard]] ControlView* Find(int id);

  QtDialogHost& host_;
  const DialogTemplate& template_;
  DialogEvents& events_;
  std::unique_ptr<TemplateDialog> dialog_;
  DialogBaseUnits base_;
  std::vector<ControlView> controls_;
  bool ended_ = false;
  int result_ = 0;
};

}  // namespace tolvarine::ui
