#pragma once

#include <string>
#include <string_view>

namespace tolvarine::ui {

// The text as shown: a single '&' only marks the next letter as the access key and is not drawn; "&&" shows
// one '&'.
[[nodiscard]] std::string StripAccessKeys(std::string_view text);

}  // namespace tolvarine::ui
