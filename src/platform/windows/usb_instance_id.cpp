#include "platform/windows/usb_instance_id.h"

#include <algorithm>
#include <cctype>

namespace tolvarine::platform::windows {
namespace {

std::string Upper(std::string_view text) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return upper;
}

// The four hexadecimal digits after `key` ("VID_") in the hardware part, lower-case; empty when missing.
std::string HexAfter(std::string_view hardware, std::string_view key) {
  const std::size_t at = hardware.find(key);
  if (at == std::string_view::npos || at + key.size() + 4 > hardware.size()) {
    return {};
  }
  std::string digits(hardware.substr(at + key.size(), 4));
  if (!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isxdigit(c) != 0; })) {
    return {};
  }
  std::transform(digits.begin(), digits.end(), digits.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return digits;
}

}  // namespace

std::optional<UsbInstance> ParseUsbInstanceId(std::string_view instance_id) {
  const std::size_t first = instance_id.find('\\');
  const std::size_t last = instance_id.rfind('\\');
  if (first == std::string_view::npos || last == first || Upper(instance_id.substr(0, first)) != "USB") {
    return std::nullopt;
  }
  const std::string hardware = Upper(instance_id.substr(first + 1, last - first - 1));
  if (hardware.find("&MI_") != std::string::npos) {
    return std::nullopt;
  }
  const std::string vendor = HexAfter(hardware, "VID_");
  const std::string product = HexAfter(hardware, "PID_");
  const std::string_view serial = instance_id.substr(last + 1);
  return UsbInstance{
      .usb_id = vendor.empty() || product.empty() ? std::string() : vendor + ":" + product,
      .serial_number = serial.find('&') == std::string_view::npos ? std::string(serial) : std::string()};
}

}  // namespace tolvarine::platform::windows
