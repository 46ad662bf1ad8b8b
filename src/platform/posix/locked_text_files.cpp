#include "platform/posix/locked_text_files.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <memory>
#include <utility>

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

}  // namespace

LockedTextFiles::LockedTextFiles() : platform::LockedTextFiles(Lock) {}

}  // namespace tolvarine::platform::posix
