#include "support/system_parts.h"

#include <windows.h>

#include <array>

#include "platform/utf8_path.h"
#include "platform/windows/locked_text_files.h"

namespace tolvarine::test_support {
namespace {

// One argument as the C runtime splits a command line: in quotes, with the backslashes before a quote
// doubled and the quote escaped.
std::wstring Quoted(const std::wstring& argument) {
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, L'\\');
  return quoted + L"\"";
}

}  // namespace

const platform::SharedTextFiles& SystemTextFiles() {
  static const platform::windows::LockedTextFiles files;
  return files;
}

std::filesystem::path ThisProgram() {
  std::array<wchar_t, 32768> name{};
  const DWORD length = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
  return {std::wstring(name.data(), length)};
}

std::vector<NoFile> NamesThatAreNoFiles(const std::filesystem::path& folder) {
  std::filesystem::create_directory(folder / "folder.json");
  return {{folder / "folder.json", "folder"}, {L"NUL", "device"}};
}

std::vector<int> RunSideBySide(const std::filesystem::path& program,
                               const std::vector<std::vector<std::string>>& arguments) {
  std::vector<PROCESS_INFORMATION> started;
  for (const std::vector<std::string>& each : arguments) {
    std::wstring line = Quoted(program.wstring());
    for (const std::string& argument : each) {
      line += L" " + Quoted(platform::PathFromUtf8(argument).wstring());
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                         &process) == 0) {
      process.hProcess = nullptr;
    } else {
      ::CloseHandle(process.hThread);
    }
    started.push_back(process);
  }
  std::vector<int> codes;
  for (const PROCESS_INFORMATION& process : started) {
    DWORD code = 0;
    const bool ended = process.hProcess != nullptr &&
                       ::WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0 &&
                       ::GetExitCodeProcess(process.hProcess, &code) != 0;
    if (process.hProcess != nullptr) {
      ::CloseHandle(process.hProcess);
    }
    codes.push_back(ended ? static_cast<int>(code) : -1);
  }
  return codes;
}

}  // namespace tolvarine::test_support
