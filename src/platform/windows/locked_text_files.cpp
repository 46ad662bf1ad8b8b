#include "platform/windows/locked_text_files.h"

#include <windows.h>

#include <atomic>
#include <memory>
#include <string>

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

// The lock goes with the handle's close; it is let go first, as LockFileEx's documentation asks.
class LockFileExHeld final : public HeldFileLock {
 public:
  explicit LockFileExHeld(HANDLE handle) : handle_(handle) {}
  ~LockFileExHeld() override {
    OVERLAPPED from_start{};
    ::UnlockFileEx(handle_.Get(), 0, MAXDWORD, MAXDWORD, &from_start);
  }
  LockFileExHeld(const LockFileExHeld&) = delete;
  LockFileExHeld& operator=(const LockFileExHeld&) = delete;

 private:
  Handle handle_;
};

std::unique_ptr<HeldFileLock> Lock(const std::filesystem::path& lock_file) {
  const HANDLE handle = ::CreateFileW(lock_file.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return nullptr;
  }
  OVERLAPPED from_start{};
  if (::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &from_start) == 0) {
    ::CloseHandle(handle);
    return nullptr;
  }
  return std::make_unique<LockFileExHeld>(handle);
}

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

bool Remove(const std::filesystem::path& file) {
  return ::DeleteFileW(file.c_str()) != 0 || ::GetLastError() == ERROR_FILE_NOT_FOUND;
}

}  // namespace

LockedTextFiles::LockedTextFiles() : platform::LockedTextFiles({Lock, ReadWhole, Replace, Remove}) {}

}  // namespace tolvarine::platform::windows
