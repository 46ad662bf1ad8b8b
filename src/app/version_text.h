#pragma once

#include <string_view>

namespace tolvarine {

// The version of the firmware image the program carries, as major.minor; the main window's title shows it.
inline constexpr std::string_view kVersionText = "7.04";

}  // namespace tolvarine
