#pragma once

#include <string>
#include <vector>

namespace tolvarine::ui {

// Where a line added to a list goes: at the end of an unsorted list; in a sorted one after every line that
// does not come after it alphabetically, ignoring case.
[[nodiscard]] int InsertPosition(const std::vector<std::string>& lines, const std::string& text, bool sorted);

}  // namespace tolvarine::ui
