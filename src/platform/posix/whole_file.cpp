#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <string>
#include <system_error>

#include "platform/posix/unique_fd.h"

namespace tolvarine::platform {
namespace {

using posix::UniqueFd;

FileProblem ProblemOf(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return FileProblem::Missing;
    case EISDIR:
      return FileProblem::Folder;
    case EACCES:
    case EPERM:
    case EROFS:
      return FileProblem::NoPermission;
    case ENXIO:  // a FIFO no program reads, a device that is not there
      return FileProblem::NotARegularFile;
    default:
      return FileProblem::Failed;
  }
}

std::string MessageOf(int error) {
  return std::generic_category().message(error);
}

FileProblem ProblemOfType(mode_t mode) {
  return S_ISDIR(mode) ? FileProblem::Folder : FileProblem::NotARegularFile;
}

bool WriteAll(int fd, std::string_view text, int& error) {
  std::size_t sent = 0;
  while (sent < text.size()) {
    const ssize_t count = ::write(fd, text.data() + sent, text.size() - sent);
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count <= 0) {
      error = count < 0 ? errno : ENOSPC;
      return false;
    }
    sent += static_cast<std::size_t>(count);
  }
  return true;
}

WholeFileWrite Failure(int error) {
  return {.problem = ProblemOf(error), .system_message = MessageOf(error)};
}

// A FIFO or a device takes the text as it comes; without O_NONBLOCK, opening a FIFO nobody reads would wait
// for a reader for ever.
WholeFileWrite WriteInPlace(const std::filesystem::path& path, std::string_view text) {
  const UniqueFd fd(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.Valid()) {
    return Failure(errno);
  }
  const int flags = ::fcntl(fd.Get(), F_GETFL);
  ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);
  int error = 0;
  if (!WriteAll(fd.Get(), text, error)) {
    return Failure(error);
  }
  return {};
}

// A name beside the file that no other writer, in this process or another, uses at the same time.
std::filesystem::path NewNameBeside(const std::filesystem::path& file) {
  static std::atomic<unsigned> count{0};
  return std::filesystem::path(file) +=
         "." + std::to_string(::getpid()) + "." + std::to_string(++count) + ".new";
}

// The rename is on the disk only once the folder that holds the name is.
void SyncFolder(const std::filesystem::path& file) {
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Valid()) {
    ::fsync(fd.Get());
  }
}

}  // namespace

WholeFileRead ReadWholeFile(const std::filesystem::path& path, std::size_t max_bytes) {
  // Judged by its type before it is opened: opening a serial device alone can restart what hangs on it.
  struct stat named {};
  if (::stat(path.c_str(), &named) != 0) {
    return {.problem = ProblemOf(errno), .system_message = MessageOf(errno)};
  }
  if (!S_ISREG(named.st_mode)) {
    return {.problem = ProblemOfType(named.st_mode)};
  }
  // Non-blocking all the same, and its type checked again once open, should the name have changed since:
  // a FIFO without a writer then opens at once, to be refused.
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.Valid()) {
    return {.problem = ProblemOf(errno), .system_message = MessageOf(errno)};
  }
  struct stat status {};
  if (::fstat(fd.Get(), &status) != 0) {
    return {.problem = FileProblem::Failed, .system_message = MessageOf(errno)};
  }
  if (!S_ISREG(status.st_mode)) {
    return {.problem = ProblemOfType(status.st_mode)};
  }
  if (static_cast<std::uintmax_t>(status.st_size) > max_bytes) {
    return {.problem = FileProblem::TooLarge};
  }
  WholeFileRead read;
  char buffer[4096];
  for (;;) {
    const ssize_t count = ::read(fd.Get(), buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count < 0) {
      return {.problem = FileProblem::Failed, .system_message = MessageOf(errno)};
    }
    if (count == 0) {
      return read;
    }
    read.text.append(buffer, static_cast<std::size_t>(count));
    if (read.text.size() > max_bytes) {  // it grew while being read
      return {.problem = FileProblem::TooLarge};
    }
  }
}

WholeFileWrite ReplaceWholeFile(const std::filesystem::path& path, std::string_view text) {
  std::filesystem::path file = path;
  struct stat old {};
  const bool exists = ::stat(path.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) {
    if (S_ISDIR(old.st_mode)) {
      return {.problem = FileProblem::Folder};
    }
    return WriteInPlace(path, text);
  }
  // A link keeps leading to the file; the new text replaces what it leads to.
  std::error_code ignored;
  if (exists && std::filesystem::is_symlink(path, ignored)) {
    file = std::filesystem::canonical(path, ignored);
    if (ignored) {
      file = path;
    }
  }

  const std::filesystem::path written = NewNameBeside(file);
  // The permissions a new file gets from the umask; the old file's, below, when there is one.
  UniqueFd fd(::open(written.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (!fd.Valid()) {
    return Failure(errno);
  }
  if (exists) {
    ::fchmod(fd.Get(), old.st_mode & 07777);
    // Root saving over a user's file leaves it the user's; anyone else cannot give a file away anyway.
    if (::geteuid() == 0) {
      if (::fchown(fd.Get(), old.st_uid, old.st_gid) != 0) {
        // The file stays root's: what it says is the same.
      }
    }
  }
  int error = 0;
  if (WriteAll(fd.Get(), text, error) && ::fsync(fd.Get()) != 0) {
    error = errno;
  }
  if (error != 0) {
    fd.Reset();
    ::unlink(written.c_str());
    return Failure(error);
  }
  // A close may report what the write did not (on a network file system).
  const int closed = ::close(fd.Release());
  if (closed != 0) {
    error = errno;
    ::unlink(written.c_str());
    return Failure(error);
  }
  if (::rename(written.c_str(), file.c_str()) != 0) {
    error = errno;
    ::unlink(written.c_str());
    return Failure(error);
  }
  SyncFolder(file);
  return {};
}

}  // namespace tolvarine::platform
