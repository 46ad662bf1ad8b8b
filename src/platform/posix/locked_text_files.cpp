#include "platform/posix/locked_text_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <utility>
#include <vector>

#include "platform/posix/unique_fd.h"

namespace tolvarine::platform::posix {
namespace {

// Closing the descriptor lets the lock go.
class FlockHeld final : public HeldFileLock {
 public:
  explicit FlockHeld(UniqueFd fd) : fd_(std::move(fd)) {}

 private:
  UniqueFd fd_;
};

std::unique_ptr<HeldFileLock> Lock(const std::filesystem::path& lock_file) {
  UniqueFd fd(::open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (fd.Get() < 0) {
    return nullptr;
  }
  int result = 0;
  do {
    result = ::flock(fd.Get(), LOCK_EX);
  } while (result != 0 && errno == EINTR);
  return result == 0 ? std::make_unique<FlockHeld>(std::move(fd)) : nullptr;
}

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

bool Remove(const std::filesystem::path& file) {
  return ::unlink(file.c_str()) == 0 || errno == ENOENT;
}

}  // namespace

LockedTextFiles::LockedTextFiles() : platform::LockedTextFiles({Lock, ReadWhole, Replace, Remove}) {}

}  // namespace tolvarine::platform::posix
