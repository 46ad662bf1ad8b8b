#include "platform/windows/locked_text_files.h"

#include <windows.h>

#include <atomic>
#include <string>
#include <system_error>

namespace tolvarine::platform::windows {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (Valid()) {
      ::CloseHandle(handle_);
    }
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  [[nodiscard]] HANDLE Get() const { return handle_; }
  [[nodiscard]] bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

// Holds the file's lock while it lives; Held() is false when it could not be taken.
class FileLock {
 public:
  explicit FileLock(const std::filesystem::path& file)
      : handle_(::CreateFileW((std::filesystem::path(file) += L".lock").c_str(), GENERIC_READ | GENERIC_WRITE,
                              kShareAll, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)) {
    OVERLAPPED from_start{};
    held_ = handle_.Valid() &&
            ::LockFileEx(handle_.Get(), LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &from_start) != 0;
  }
  ~FileLock() {
    if (held_) {
      OVERLAPPED from_start{};
      ::UnlockFileEx(handle_.Get(), 0, MAXDWORD, MAXDWORD, &from_start);
    }
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  [[nodiscard]] bool Held() const { return held_; }

 private:
  Handle handle_;
  bool held_ = false;
};

std::string ReadWhole(const std::filesystem::path& file) {
  const Handle handle(::CreateFileW(file.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
  std::string text;
  if (!handle.Valid()) {
    return text;
  }
  char buffer[4096];
  for (;;) {
    DWORD count = 0;
    if (::ReadFile(handle.Get(), buffer, sizeof buffer, &count, nullptr) == 0) {
      return {};
    }
    if (count == 0) {
      return text;
    }
    text.append(buffer, count);
  }
}

// A name beside the file that no other writer, in this process or another, uses at the same time.
std::filesystem::path WrittenName(const std::filesystem::path& file) {
  static std::atomic<unsigned> count{0};
  return std::filesystem::path(file) +=
         L"." + std::to_wstring(::GetCurrentProcessId()) + L"." + std::to_wstring(++count) + L".new";
}

bool Replace(const std::filesystem::path& file, const std::string& text) {
  const std::filesystem::path written = WrittenName(file);
  {
    const Handle handle(::CreateFileW(written.c_str(), GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.Valid()) {
      return false;
    }
    DWORD count = 0;
    if (::WriteFile(handle.Get(), text.data(), static_cast<DWORD>(text.size()), &count, nullptr) == 0 ||
        count != text.size() || ::FlushFileBuffers(handle.Get()) == 0) {
      ::DeleteFileW(written.c_str());
      return false;
    }
  }
  if (::MoveFileExW(written.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
    ::DeleteFileW(written.c_str());
    return false;
  }
  return true;
}

}  // namespace

std::string LockedTextFiles::Read(const std::filesystem::path& file) const {
  std::error_code error;
  if (!std::filesystem::exists(file, error)) {
    return {};  // and no lock file is made where nothing is kept
  }
  const FileLock lock(file);
  return ReadWhole(file);
}

bool LockedTextFiles::Update(const std::filesystem::path& file, const Change& change) const {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  const FileLock lock(file);
  if (!lock.Held()) {
    return false;
  }
  const std::optional<std::string> text = change(ReadWhole(file));
  if (!text) {
    return true;
  }
  if (text->empty()) {
    return ::DeleteFileW(file.c_str()) != 0 || ::GetLastError() == ERROR_FILE_NOT_FOUND;
  }
  return Replace(file, *text);
}

}  // namespace tolvarine::platform::windows
