#include "platform/windows/locked_text_files.h"

#include <windows.h>

#include <memory>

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

}  // namespace

LockedTextFiles::LockedTextFiles() : platform::LockedTextFiles(Lock) {}

}  // namespace tolvarine::platform::windows
