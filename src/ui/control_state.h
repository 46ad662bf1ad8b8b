#pragma once

#include <string>
#include <vector>

#include "ui/dialog_template.h"

namespace tolvarine::ui {

// What a dialog window keeps of a control when nothing it draws can be read back at once: the text, the
// states and the lines a dialog asks for. The headless host keeps only this; the web page's host keeps it
// beside what the page draws. The control table has checked the kind and the index before any of these run.
struct ControlState {
  std::string text;
  bool checked = false;
  bool enabled = true;
  bool visible = true;
  std::vector<std::string> items;
  int selection = -1;
  int top_index = 0;

  void InsertLine(int position, const std::string& line) {
    items.insert(items.begin() + position, line);
    if (selection >= position) {
      ++selection;  // the selection stays on its line
    }
  }
  [[nodiscard]] int LineCount() const { return static_cast<int>(items.size()); }
  [[nodiscard]] const std::string& Line(int index) const { return items[static_cast<std::size_t>(index)]; }
  // A drop-down shows its selected line as its text; a list box has no text of its own.
  void Select(ControlKind kind, int index) {
    selection = index;
    if (kind != ControlKind::ListBox) {
      text = index >= 0 ? Line(index) : std::string();
    }
  }
};

}  // namespace tolvarine::ui
