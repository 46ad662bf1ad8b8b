#pragma once

#include <string>

#include "ui/control.h"

namespace tolvarine::ui {

class Dialog;

// One pass of data exchange between a dialog's members and its controls: into the controls when the dialog
// opens, out of them (save and validate) when the user confirms.
class DataExchange {
 public:
  DataExchange(Dialog& dialog, bool save_and_validate)
      : dialog_(dialog), save_and_validate_(save_and_validate) {}

  [[nodiscard]] bool SaveAndValidate() const { return save_and_validate_; }
  [[nodiscard]] Control Item(int id) const;

  // A value did not validate: the exchange answers false, and OK leaves the dialog open.
  void Fail() { failed_ = true; }
  [[nodiscard]] bool Failed() const { return failed_; }

 private:
  Dialog& dialog_;
  bool save_and_validate_;
  bool failed_ = false;
};

// Binds a control member to the control with this id.
void DdxControl(DataExchange& dx, int id, Control& control);
// A check box's state: 1 ticked, 0 not ticked.
void DdxCheck(DataExchange& dx, int id, int& value);
// A list's selected line: its 0-based index, -1 for none; an index outside the list selects nothing.
void DdxListIndex(DataExchange& dx, int id, int& index);
// A control's text.
void DdxText(DataExchange& dx, int id, std::string& text);

}  // namespace tolvarine::ui
