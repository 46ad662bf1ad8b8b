#include "platform/windows/registry_port_name.h"

#include <algorithm>

#include "platform/windows/wide_text.h"

namespace tolvarine::platform::windows {

std::string PortNameFromValueData(std::span<const std::uint8_t> data) {
  std::wstring text;
  text.reserve(data.size() / 2);
  for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
    const auto unit = static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
    if (unit == L'\0') {
      break;
    }
    text.push_back(unit);
  }
  return Utf8FromWide(text);
}

}  // namespace tolvarine::platform::windows
