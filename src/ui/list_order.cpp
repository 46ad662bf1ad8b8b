#include "ui/list_order.h"

#include <algorithm>
#include <cctype>

namespace tolvarine::ui {
namespace {

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  return std::ranges::lexicographical_compare(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

int InsertPosition(const std::vector<std::string>& lines, const std::string& text, bool sorted) {
  if (!sorted) {
    return static_cast<int>(lines.size());
  }
  const auto position = std::upper_bound(lines.begin(), lines.end(), text, LessIgnoringCase);
  return static_cast<int>(position - lines.begin());
}

}  // namespace tolvarine::ui
