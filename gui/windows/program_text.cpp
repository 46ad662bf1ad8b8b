#include "gui/windows/program_text.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "platform/windows/wide_text.h"

namespace tolvarine::gui {

std::vector<std::string> ProgramArguments() {
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 0; words != nullptr && i < count; ++i) {
    arguments.push_back(platform::windows::Utf8FromWide(words[i]));
  }
  LocalFree(static_cast<HLOCAL>(words));
  return arguments;
}

void ShowProgramText(const std::string& text, bool error) {
  HANDLE output = GetStdHandle(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  if (output != nullptr && output != INVALID_HANDLE_VALUE && GetFileType(output) != FILE_TYPE_UNKNOWN) {
    DWORD written = 0;
    WriteFile(output, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    return;
  }
  MessageBoxW(nullptr, platform::windows::WideFromUtf8(text).c_str(), L"tolvarine",
              MB_OK | (error ? MB_ICONERROR : MB_ICONINFORMATION));
}

}  // namespace tolvarine::gui
