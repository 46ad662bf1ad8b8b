#include "platform/posix/locked_text_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "platform/posix/unique_fd.h"

namespace tolvarine::platform::posix {
namespace {

std::filesystem::path LockPath(const std::filesystem::path& file) {
  return std::filesystem::path(file) += ".lock";
}

// Holds the file's lock while it lives; Held() is false when it could not be taken.
class FileLock {
 public:
  explicit FileLock(const std::filesystem::path& file)
      : fd_(::open(LockPath(file).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (fd_.Get() >= 0) {
      int result = 0;
      do {
        result = ::flock(fd_.Get(), LOCK_EX);
      } while (result != 0 && errno == EINTR);
      held_ = result == 0;
    }
  }
  // Closing the descriptor lets the lock go.
  [[nodiscard]] bool Held() const { return held_; }

 private:
  UniqueFd fd_;
  bool held_ = false;
};

std::string ReadWhole(const std::filesystem::path& file) {
  const UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  std::string text;
  if (fd.Get() < 0) {
    return text;
  }
  char buffer[4096];
  for (;;) {
    const ssize_t count = ::read(fd.Get(), buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count <= 0) {
      return count < 0 ? std::string() : text;
    }
    text.append(buffer, static_cast<std::size_t>(count));
  }
}

bool WriteWhole(int fd, const std::string& text) {
  std::size_t sent = 0;
  while (sent < text.size()) {
    const ssize_t count = ::write(fd, text.data() + sent, text.size() - sent);
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count <= 0) {
      return false;
    }
    sent += static_cast<std::size_t>(count);
  }
  return true;
}

// The rename is on the disk only once the folder that holds the name is.
void SyncFolder(const std::filesystem::path& folder) {
  const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Get() >= 0) {
    ::fsync(fd.Get());
  }
}

bool Replace(const std::filesystem::path& file, const std::string& text) {
  std::string name = (std::filesystem::path(file) += ".XXXXXX").string();
  std::vector<char> pattern(name.begin(), name.end());
  pattern.push_back('\0');
  const UniqueFd fd(::mkostemp(pattern.data(), O_CLOEXEC));
  if (fd.Get() < 0) {
    return false;
  }
  const std::filesystem::path written(pattern.data());
  if (!WriteWhole(fd.Get(), text) || ::fsync(fd.Get()) != 0 || ::rename(written.c_str(), file.c_str()) != 0) {
    ::unlink(written.c_str());
    return false;
  }
  SyncFolder(file.parent_path());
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
    return ::unlink(file.c_str()) == 0 || errno == ENOENT;
  }
  return Replace(file, *text);
}

}  // namespace tolvarine::platform::posix
