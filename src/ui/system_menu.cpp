#include "ui/system_menu.h"

#include <algorithm>
#include <utility>

namespace tolvarine::ui {

void SystemMenu::AppendSeparator() {
  items_.push_back({.separator = true});
}

void SystemMenu::AppendItem(int command, std::string text) {
  items_.push_back({.command = command, .text = std::move(text)});
}

bool SystemMenu::Contains(int command) const {
  return std::ranges::any_of(
      items_, [command](const MenuItem& item) { return !item.separator && item.command == command; });
}

}  // namespace tolvarine::ui
