#pragma once

#include "ui/dialog_template.h"

namespace tolvarine::ui {

// What a dialog's window may do to a control, grouped as a real screen's controls take them.
enum class ControlOperation {
  SetText,       // SetText
  ReadText,      // Text
  Check,         // SetCheck, Check
  Focus,         // SetFocus
  Lines,         // AddString, Count, ItemText
  Select,        // SetCurSel, CurSel
  MarkAllLines,  // SelectAllLines
  Scroll,        // SetTopIndex, TopIndex
  Progress,      // SetProgress
};

// Whether a control of this template takes the operation. Every host asks this one table, so that the
// headless host the tests drive refuses what Windows' own controls refuse: an icon or a progress bar has no
// text, only a list box scrolls, a list box that allows no selection takes none.
[[nodiscard]] bool Accepts(const ControlTemplate& control, ControlOperation operation);

// Line `index` exists in a list of `count` lines.
[[nodiscard]] bool IsLineOf(int index, int count);
// What SetCurSel selects: the line, or none (-1) for an index outside the list.
[[nodiscard]] int SelectionFor(int index, int count);

struct ProgressSteps {
  int done = 0;
  int total = 0;
  friend bool operator==(const ProgressSteps&, const ProgressSteps&) = default;
};
// What a bar shows for `done` steps of `total`: no total below none, no step before the first or past the
// last.
[[nodiscard]] ProgressSteps ShownProgress(int done, int total);

}  // namespace tolvarine::ui
