#pragma once

#include <string>
#include <string_view>

namespace tolvarine::platform::windows {

// The program keeps its texts in UTF-8; Windows' W functions take UTF-16. Invalid sequences become U+FFFD.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

}  // namespace tolvarine::platform::windows
