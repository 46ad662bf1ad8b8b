#include "platform/locked_text_files.h"

#include <optional>
#include <system_error>

namespace tolvarine::platform {
namespace {

std::filesystem::path LockPath(const std::filesystem::path& file) {
  return std::filesystem::path(file) += ".lock";
}

}  // namespace

std::string LockedTextFiles::Read(const std::filesystem::path& file) const {
  std::error_code error;
  if (!std::filesystem::exists(file, error)) {
    return {};  // and no lock file is made where nothing is kept
  }
  const std::unique_ptr<HeldFileLock> lock = primitives_.lock(LockPath(file));
  return primitives_.read_whole(file);
}

bool LockedTextFiles::Update(const std::filesystem::path& file, const Change& change) const {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  const std::unique_ptr<HeldFileLock> lock = primitives_.lock(LockPath(file));
  if (!lock) {
    return false;
  }
  const std::optional<std::string> text = change(primitives_.read_whole(file));
  if (!text) {
    return true;
  }
  return text->empty() ? primitives_.remove(file) : primitives_.replace(file, *text);
}

}  // namespace tolvarine::platform
