#include "platform/windows/windows_system_survey.h"

#include <windows.h>

#include <string>

namespace tolvarine::platform::windows {
namespace {

// GetVersionEx answers what the program's manifest declares it was written for; ntdll's own call answers
// the system. Both are looked up by name: neither is in the import libraries' headers.
using RtlGetVersionCall = LONG(WINAPI*)(OSVERSIONINFOW*);
using WineGetVersionCall = const char*(__cdecl*)();
using AnyCall = void (*)();

template <typename Call>
Call NtdllCall(const char* name) {
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  if (ntdll == nullptr) {
    return nullptr;
  }
  // Through a call without parameters, the form a function's address may be converted through.
  return reinterpret_cast<Call>(reinterpret_cast<AnyCall>(::GetProcAddress(ntdll, name)));
}

}  // namespace

std::string WindowsSystemSurvey::SystemVersion() {
  std::string version = "Windows";
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof(info);
  const auto get_version = NtdllCall<RtlGetVersionCall>("RtlGetVersion");
  if (get_version != nullptr && get_version(&info) == 0) {
    version += " " + std::to_string(info.dwMajorVersion) + "." + std::to_string(info.dwMinorVersion) +
               " (build " + std::to_string(info.dwBuildNumber) + ")";
  }
  const auto wine_version = NtdllCall<WineGetVersionCall>("wine_get_version");
  if (wine_version != nullptr) {
    version += std::string(", under wine ") + wine_version();
  }
  return version;
}

}  // namespace tolvarine::platform::windows
