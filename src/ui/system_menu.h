#pragma once

#include <string>
#include <vector>

namespace tolvarine::ui {

// Commands of the window menu itself; a dialog's own entries use ids below 0xF000 with the low four bits
// clear.
// Until they become typed constants, the names Windows gives them.
// NOLINTBEGIN(readability-identifier-naming)
inline constexpr int SC_MINIMIZE = 0xF020;
inline constexpr int SC_CLOSE = 0xF060;
// NOLINTEND(readability-identifier-naming)

struct MenuItem {
  int command = 0;
  std::string text;  // '&' marks the access key
  bool separator = false;
};

// A dialog's window menu: where the platform shows it the window manager owns it, so hosts show it themselves
// (the Qt host on a right click or Shift+F10). Dialogs append their own entries while they open.
class SystemMenu {
 public:
  void AppendSeparator();
  void AppendItem(int command, std::string text);

  [[nodiscard]] const std::vector<MenuItem>& Items() const { return items_; }
  [[nodiscard]] bool Contains(int command) const;

 private:
  std::vector<MenuItem> items_;
};

}  // namespace tolvarine::ui
