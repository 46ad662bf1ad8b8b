#include "platform/windows/win32_serial_driver.h"

#include <windows.h>

#include "platform/windows/device_path.h"
#include "platform/windows/open_failure.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/win32_serial_port.h"

namespace tolvarine::platform::windows {

std::optional<std::string> Win32SerialDriver::DevicePath(std::string_view port_name) const {
  return windows::DevicePath(port_name);
}

OpenResult Win32SerialDriver::Open(const std::string& device_path) {
  const std::wstring path = WideFromUtf8(device_path);
  HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, /*dwShareMode=*/0, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    OpenFailure failure = DescribeOpenFailure(::GetLastError(), device_path);
    return {.port = nullptr, .error = failure.error, .hint = std::move(failure.hint)};
  }
  return {.port = std::make_unique<Win32SerialPort>(handle), .error = OpenError::None, .hint = {}};
}

}  // namespace tolvarine::platform::windows
