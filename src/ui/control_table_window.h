#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "ui/control_rules.h"
#include "ui/dialog_template.h"
#include "ui/dialog_window.h"
#include "ui/list_order.h"

namespace tolvarine::ui {

// The part of a dialog's window every host shares: the table of its controls, reached by id, and the rules of
// what each kind of control takes (control_rules.h) and of indexes outside a list. A host keeps in `View`
// what it needs of each control (a widget, a window handle, the state it draws) and writes only the widget
// calls below, which are made for a control of a kind that takes them and with indexes inside its list.
template <typename View>
class ControlTableWindow : public DialogWindow {
 public:
  struct Control {
    const ControlTemplate* definition = nullptr;
    View view{};
  };

  [[nodiscard]] bool HasControl(int id) const final {
    return std::ranges::any_of(controls_, [id](const Control& c) { return c.definition->id == id; });
  }

  void SetText(int id, const std::string& text) final {
    if (Control* control = For(id, ControlOperation::SetText)) {
      WriteText(*control, text);
    }
  }
  [[nodiscard]] std::string Text(int id) const final {
    const Control* control = For(id, ControlOperation::ReadText);
    return control != nullptr ? ReadText(*control) : std::string();
  }
  void SetCheck(int id, int state) final {
    if (Control* control = For(id, ControlOperation::Check)) {
      WriteCheck(*control, state != 0);
    }
  }
  [[nodiscard]] int Check(int id) const final {
    const Control* control = For(id, ControlOperation::Check);
    return control != nullptr && ReadCheck(*control) ? 1 : 0;
  }
  void Enable(int id, bool enable) final {
    if (Control* control = Find(id)) {
      WriteEnabled(*control, enable);
    }
  }
  [[nodiscard]] bool IsEnabled(int id) const final {
    const Control* control = Find(id);
    return control != nullptr && ReadEnabled(*control);
  }
  void Show(int id, bool show) final {
    if (Control* control = Find(id)) {
      WriteVisible(*control, show);
    }
  }
  [[nodiscard]] bool IsVisible(int id) const final {
    const Control* control = Find(id);
    return control != nullptr && ReadVisible(*control);
  }
  // A hidden or disabled control cannot take the focus.
  void SetFocus(int id) final {
    Control* control = For(id, ControlOperation::Focus);
    if (control != nullptr && ReadVisible(*control) && ReadEnabled(*control)) {
      GiveFocus(*control);
    }
  }

  int AddString(int id, const std::string& text) final {
    Control* control = For(id, ControlOperation::Lines);
    if (control == nullptr) {
      return -1;
    }
    // The dialog layer's order, not a control's own sorting, which may follow the user's locale. An unsorted
    // list, such as the message log's, takes the line at its end without reading its lines: a long session
    // would otherwise pay for every line already there.
    const int position =
        control->definition->style.sorted ? InsertPosition(Lines(*control), text, true) : LineCount(*control);
    return InsertLine(*control, position, text) ? position : -1;
  }
  [[nodiscard]] int Count(int id) const final {
    const Control* control = For(id, ControlOperation::Lines);
    return control != nullptr ? LineCount(*control) : -1;
  }
  [[nodiscard]] std::string ItemText(int id, int index) const final {
    const Control* control = For(id, ControlOperation::Lines);
    return control != nullptr && IsLineOf(index, LineCount(*control)) ? LineText(*control, index)
                                                                      : std::string();
  }
  int SetCurSel(int id, int index) final {
    Control* control = For(id, ControlOperation::Select);
    if (control == nullptr) {
      return -1;
    }
    const int selection = SelectionFor(index, LineCount(*control));
    WriteSelection(*control, selection);
    return selection;
  }
  [[nodiscard]] int CurSel(int id) const final {
    const Control* control = For(id, ControlOperation::Select);
    return control != nullptr ? ReadSelection(*control) : -1;
  }
  void SelectAllLines(int id) final {
    if (Control* control = For(id, ControlOperation::MarkAllLines)) {
      MarkAllLines(*control);
    }
  }
  bool SetTopIndex(int id, int index) final {
    Control* control = For(id, ControlOperation::Scroll);
    return control != nullptr && IsLineOf(index, LineCount(*control)) && ScrollTo(*control, index);
  }
  [[nodiscard]] int TopIndex(int id) const final {
    const Control* control = For(id, ControlOperation::Scroll);
    return control != nullptr ? ReadTopIndex(*control) : -1;
  }
  void RepaintNow(int id) final {
    if (Control* control = Find(id)) {
      Repaint(*control);
    }
  }
  void SetProgress(int id, int done, int total) final {
    if (Control* control = For(id, ControlOperation::Progress)) {
      ShowProgress(*control, ShownProgress(done, total));
    }
  }

 protected:
  void AddControl(const ControlTemplate& definition, View view) {
    controls_.push_back({.definition = &definition, .view = std::move(view)});
  }
  void ReserveControls(std::size_t count) { controls_.reserve(count); }
  [[nodiscard]] std::vector<Control>& Controls() { return controls_; }
  [[nodiscard]] const std::vector<Control>& Controls() const { return controls_; }

  // The first control with this id; null, reported through OnMissingControl, when there is none.
  [[nodiscard]] Control* Find(int id) {
    return const_cast<Control*>(static_cast<const ControlTableWindow&>(*this).Find(id));
  }
  [[nodiscard]] const Control* Find(int id) const {
    const auto control =
        std::ranges::find_if(controls_, [id](const Control& c) { return c.definition->id == id; });
    if (control == controls_.end()) {
      OnMissingControl(id);
      return nullptr;
    }
    return &*control;
  }
  // The control when its kind takes the operation, else null.
  [[nodiscard]] Control* For(int id, ControlOperation operation) {
    Control* control = Find(id);
    return control != nullptr && Accepts(*control->definition, operation) ? control : nullptr;
  }
  [[nodiscard]] const Control* For(int id, ControlOperation operation) const {
    const Control* control = Find(id);
    return control != nullptr && Accepts(*control->definition, operation) ? control : nullptr;
  }
  // Every line of a list, as its host holds them.
  [[nodiscard]] std::vector<std::string> Lines(const Control& list) const {
    std::vector<std::string> lines;
    const int count = LineCount(list);
    lines.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
      lines.push_back(LineText(list, i));
    }
    return lines;
  }

  // A control id the dialog lacks: a slip of the code that asked.
  virtual void OnMissingControl(int /*id*/) const {}

  // The widget calls.
  virtual void WriteText(Control& control, const std::string& text) = 0;
  [[nodiscard]] virtual std::string ReadText(const Control& control) const = 0;
  virtual void WriteCheck(Control& control, bool checked) = 0;
  [[nodiscard]] virtual bool ReadCheck(const Control& control) const = 0;
  virtual void WriteEnabled(Control& control, bool enabled) = 0;
  [[nodiscard]] virtual bool ReadEnabled(const Control& control) const = 0;
  virtual void WriteVisible(Control& control, bool visible) = 0;
  [[nodiscard]] virtual bool ReadVisible(const Control& control) const = 0;
  virtual void GiveFocus(Control& control) = 0;
  // Lists: `position` is at most the number of lines.
  [[nodiscard]] virtual bool InsertLine(Control& list, int position, const std::string& text) = 0;
  [[nodiscard]] virtual int LineCount(const Control& list) const = 0;
  [[nodiscard]] virtual std::string LineText(const Control& list, int index) const = 0;
  // -1 clears the selection.
  virtual void WriteSelection(Control& list, int index) = 0;
  [[nodiscard]] virtual int ReadSelection(const Control& list) const = 0;
  virtual void MarkAllLines(Control& list) = 0;
  [[nodiscard]] virtual bool ScrollTo(Control& list, int index) = 0;
  [[nodiscard]] virtual int ReadTopIndex(const Control& list) const = 0;
  virtual void Repaint(Control& control) = 0;
  virtual void ShowProgress(Control& bar, ProgressSteps steps) = 0;

 private:
  std::vector<Control> controls_;
};

}  // namespace tolvarine::ui
