#include "ui/access_keys.h"

namespace tolvarine::ui {

std::string StripAccessKeys(std::string_view text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) {
      ++i;  // the letter after it, or the second '&' of a pair
    }
    shown += text[i];
  }
  return shown;
}

}  // namespace tolvarine::ui
