#include "platform/whole_file.h"

#include <windows.h>

#include <atomic>
#include <string>

#include "platform/windows/wide_text.h"

namespace tolvarine::platform {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  [[nodiscard]] HANDLE Get() const { return handle_; }
  [[nodiscard]] bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  bool Close() {
    const bool closed = !Valid() || ::CloseHandle(handle_) != 0;
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};

FileProblem ProblemOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return FileProblem::Missing;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return FileProblem::NoPermission;
    default:
      return FileProblem::Failed;
  }
}

std::string MessageOf(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message = length > 0 && text != nullptr ? std::wstring(text, length) : std::wstring();
  ::LocalFree(text);
  // The system's sentence ends in a full stop and a line break, which the caller's sentence does not want.
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.')) {
    message.pop_back();
  }
  return message.empty() ? "error " + std::to_string(error) : windows::Utf8FromWide(message);
}

template <typename Result>
Result Failure(DWORD error) {
  Result result;
  result.problem = ProblemOf(error);
  result.system_message = MessageOf(error);
  return result;
}

bool IsFolder(const std::filesystem::path& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A name beside the file that no other writer, in this process or another, uses at the same time.
std::filesystem::path NewNameBeside(const std::filesystem::path& file) {
  static std::atomic<unsigned> count{0};
  return std::filesystem::path(file) +=
         L"." + std::to_wstring(::GetCurrentProcessId()) + L"." + std::to_wstring(++count) + L".new";
}

}  // namespace

WholeFileRead ReadWholeFile(const std::filesystem::path& path, std::size_t max_bytes) {
  if (IsFolder(path)) {
    return {.problem = FileProblem::Folder};
  }
  Handle handle(::CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle.Valid()) {
    return Failure<WholeFileRead>(::GetLastError());
  }
  // A pipe or a device (NUL, CON, a comm port) is no file to read whole.
  if (::GetFileType(handle.Get()) != FILE_TYPE_DISK) {
    return {.problem = FileProblem::NotARegularFile};
  }
  LARGE_INTEGER size{};
  if (::GetFileSizeEx(handle.Get(), &size) == 0) {
    return Failure<WholeFileRead>(::GetLastError());
  }
  if (static_cast<unsigned long long>(size.QuadPart) > max_bytes) {
    return {.problem = FileProblem::TooLarge};
  }
  WholeFileRead read;
  char buffer[4096];
  for (;;) {
    DWORD count = 0;
    if (::ReadFile(handle.Get(), buffer, sizeof buffer, &count, nullptr) == 0) {
      return Failure<WholeFileRead>(::GetLastError());
    }
    if (count == 0) {
      return read;
    }
    read.text.append(buffer, count);
    if (read.text.size() > max_bytes) {
      return {.problem = FileProblem::TooLarge};
    }
  }
}

WholeFileWrite ReplaceWholeFile(const std::filesystem::path& path, std::string_view text) {
  if (IsFolder(path)) {
    return {.problem = FileProblem::Folder};
  }
  const std::filesystem::path written = NewNameBeside(path);
  {
    Handle handle(::CreateFileW(written.c_str(), GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.Valid()) {
      return Failure<WholeFileWrite>(::GetLastError());
    }
    DWORD count = 0;
    if (::WriteFile(handle.Get(), text.data(), static_cast<DWORD>(text.size()), &count, nullptr) == 0 ||
        count != text.size() || ::FlushFileBuffers(handle.Get()) == 0 || !handle.Close()) {
      const DWORD error = ::GetLastError();
      handle.Close();
      ::DeleteFileW(written.c_str());
      return Failure<WholeFileWrite>(error == ERROR_SUCCESS ? ERROR_DISK_FULL : error);
    }
  }
  if (::MoveFileExW(written.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
    const DWORD error = ::GetLastError();
    ::DeleteFileW(written.c_str());
    return Failure<WholeFileWrite>(error);
  }
  return {};
}

}  // namespace tolvarine::platform
