#include "platform/posix/port_lock_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "platform/linux/proc_port_holders.h"
#include "platform/posix/unique_fd.h"

namespace tolvarine::platform::posix {
namespace {

namespace fs = std::filesystem;

constexpr int kCreateAttempts = 3;

std::optional<std::int64_t> ReadLockPid(const fs::path& lock) {
  std::ifstream in(lock);
  std::string text;
  if (!std::getline(in, text)) {
    return std::nullopt;
  }
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) {
    return std::nullopt;
  }
  std::int64_t pid = 0;
  const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), pid);
  if (error != std::errc() || pid <= 0) {
    return std::nullopt;
  }
  return pid;
}

enum class Created { Yes, Exists, NotHere };

// Writes the pid into a file of its own and links it to the lock's name, which fails when the lock exists:
// no reader ever sees a lock without its pid.
Created CreateLock(const fs::path& folder, const fs::path& lock) {
  const fs::path scratch = folder / ("LTMP." + std::to_string(::getpid()));
  UniqueFd fd(::open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644));
  if (!fd.Valid()) {
    return Created::NotHere;
  }
  char text[16];
  const int length = std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(::getpid()));
  const bool written = ::write(fd.Get(), text, static_cast<std::size_t>(length)) == length;
  ::fchmod(fd.Get(), 0644);  // readable by every user's tools, whatever the umask
  fd.Reset();
  const int linked = written ? ::link(scratch.c_str(), lock.c_str()) : -1;
  const int link_error = errno;
  ::unlink(scratch.c_str());
  if (linked == 0) {
    return Created::Yes;
  }
  return written && link_error == EEXIST ? Created::Exists : Created::NotHere;
}

// Removes the lock when it still holds this process's pid.
class LockFileClaim final : public PortClaim {
 public:
  explicit LockFileClaim(fs::path lock) : lock_(std::move(lock)) {}
  ~LockFileClaim() override {
    if (ReadLockPid(lock_) == ::getpid()) {
      ::unlink(lock_.c_str());
    }
  }
  LockFileClaim(const LockFileClaim&) = delete;
  LockFileClaim& operator=(const LockFileClaim&) = delete;

 private:
  fs::path lock_;
};

ClaimResult Refused(const std::string& device_path, PortHolder claimant) {
  return {.claim = nullptr,
          .problem = {.kind = PortProblemKind::Busy, .port = device_path, .holders = {std::move(claimant)}}};
}

}  // namespace

std::string LockFileName(const std::string& device_path) {
  std::error_code error;
  fs::path device = fs::canonical(device_path, error);
  if (error) {
    device = device_path;
  }
  return "LCK.." + device.filename().string();
}

std::vector<fs::path> PortLockFiles::DefaultFolders() {
  std::vector<fs::path> folders = {"/run/lock"};
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/') {
    folders.emplace_back(fs::path(runtime) / "tolvarine");
  }
  return folders;
}

std::optional<PortHolder> PortLockFiles::LiveClaimant(const fs::path& lock) const {
  const std::optional<std::int64_t> pid = ReadLockPid(lock);
  // A lock of this very process is one it lost track of (a pid used again after a crash): taken over.
  if (!pid || *pid == ::getpid()) {
    return std::nullopt;
  }
  std::error_code error;
  if (!fs::exists(proc_root_ / std::to_string(*pid), error)) {
    return std::nullopt;
  }
  return PortHolder{.kind = PortHolder::Kind::Program,
                    .name = linux_proc::ProcessName(proc_root_, *pid),
                    .pid = *pid,
                    .claimed = true};
}

std::optional<PortHolder> PortLockFiles::Claimant(const std::string& device_path) const {
  const std::string name = LockFileName(device_path);
  for (const fs::path& folder : folders_) {
    if (std::optional<PortHolder> claimant = LiveClaimant(folder / name)) {
      return claimant;
    }
  }
  return std::nullopt;
}

ClaimResult PortLockFiles::Claim(const std::string& device_path) const {
  if (std::optional<PortHolder> claimant = Claimant(device_path)) {
    return Refused(device_path, std::move(*claimant));
  }
  const std::string name = LockFileName(device_path);
  for (const fs::path& folder : folders_) {
    std::error_code error;
    if (folder != folders_.front()) {
      fs::create_directory(folder, error);
      fs::permissions(folder, fs::perms::owner_all, error);
    }
    const fs::path lock = folder / name;
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
      const Created created = CreateLock(folder, lock);
      if (created == Created::Yes) {
        return {.claim = std::make_unique<LockFileClaim>(lock), .problem = {}};
      }
      if (created == Created::NotHere) {
        break;
      }
      if (std::optional<PortHolder> claimant = LiveClaimant(lock)) {
        return Refused(device_path, std::move(*claimant));
      }
      ::unlink(lock.c_str());  // stale: its process is gone
    }
  }
  return {.claim = std::make_unique<PortClaim>(), .problem = {}};
}

}  // namespace tolvarine::platform::posix
