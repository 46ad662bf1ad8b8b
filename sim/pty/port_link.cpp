#include "sim/pty/port_link.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <string_view>
#include <system_error>
#include <utility>

namespace tolvarine::sim {

PortLink::PortLink(std::string path, const std::string& target) {
  // Made beside its place and renamed over it: a program opening the name meanwhile finds the old link or
  // the new one, never none.
  const std::string made = path + ".new-" + std::to_string(::getpid());
  ::unlink(made.c_str());
  if (::symlink(target.c_str(), made.c_str()) != 0 || ::rename(made.c_str(), path.c_str()) != 0) {
    error_ = "cannot link " + path + " to " + target + ": " + std::generic_category().message(errno);
    ::unlink(made.c_str());
    return;
  }
  path_ = std::move(path);
  target_ = target;
}

PortLink::PortLink(PortLink&& other) noexcept
    : path_(std::exchange(other.path_, {})),
      target_(std::move(other.target_)),
      error_(std::move(other.error_)) {}

PortLink& PortLink::operator=(PortLink&& other) noexcept {
  if (this != &other) {
    Remove();
    path_ = std::exchange(other.path_, {});
    target_ = std::move(other.target_);
    error_ = std::move(other.error_);
  }
  return *this;
}

void PortLink::Remove() noexcept {
  if (path_.empty()) {
    return;
  }
  // Only while it still leads to this box: a later box may have put its own link in its place.
  std::array<char, 4096> led_to{};
  const ssize_t length = ::readlink(path_.c_str(), led_to.data(), led_to.size() - 1);
  if (length >= 0 && std::string_view(led_to.data(), static_cast<std::size_t>(length)) == target_) {
    ::unlink(path_.c_str());
  }
  path_.clear();
}

}  // namespace tolvarine::sim
