#include "platform/windows/win32_serial_driver.h"

#include <windows.h>

#include "platform/windows/device_path.h"
#include "platform/windows/open_failure.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/win32_serial_port.h"

namespace tolvarine::platform::windows {

namespace {

// Wine's ntdll exports its version; Windows' does not.
bool RunsUnderWine() {
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace

Win32SerialDriver::Win32SerialDriver() : under_wine_(RunsUnderWine()) {}

AccessDeniedMeans Win32SerialDriver::WhatAccessDeniedMeans(const std::wstring& path) const {
  if (under_wine_) {
    return AccessDeniedMeans::NoPermission;
  }
  // A port held by another program refuses every second opening; one that opens when nothing is asked of it
  // refuses this user only its reading and writing.
  HANDLE query = ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (query == INVALID_HANDLE_VALUE) {
    return AccessDeniedMeans::HeldByAnotherProgram;
  }
  ::CloseHandle(query);
  return AccessDeniedMeans::NoPermission;
}

std::optional<std::string> Win32SerialDriver::DevicePath(std::string_view port_name) const {
  return windows::DevicePath(port_name);
}

OpenResult Win32SerialDriver::Open(const std::string& device_path) {
  const std::wstring path = WideFromUtf8(device_path);
  HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, /*dwShareMode=*/0, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    PortProblem problem = DiagnoseOpenFailure(
        error, device_path,
        error == ERROR_ACCESS_DENIED ? WhatAccessDeniedMeans(path) : AccessDeniedMeans::HeldByAnotherProgram);
    const OpenError kind = OpenErrorOf(problem.kind);
    return {.port = nullptr, .error = kind, .problem = std::move(problem)};
  }
  return {.port = std::make_unique<Win32SerialPort>(handle), .error = OpenError::None, .problem = {}};
}

}  // namespace tolvarine::platform::windows
