#include "platform/locked_text_files.h"

#include <cstddef>
#include <optional>
#include <system_error>

#include "platform/whole_file.h"

namespace tolvarine::platform {
namespace {

// The shared files are a few lines each; anything larger is no file of ours.
constexpr std::size_t kLargestText = std::size_t{1024} * 1024;

std::filesystem::path LockPath(const std::filesystem::path& file) {
  return std::filesystem::path(file) += ".lock";
}

}  // namespace

std::string LockedTextFiles::Read(const std::filesystem::path& file) const {
  std::error_code error;
  if (!std::filesystem::exists(file, error)) {
    return {};  // and no lock file is made where nothing is kept
  }
  const std::unique_ptr<HeldFileLock> lock = take_lock_(LockPath(file));
  return ReadWholeFile(file, kLargestText).text;
}

bool LockedTextFiles::Update(const std::filesystem::path& file, const Change& change) const {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  const std::unique_ptr<HeldFileLock> lock = take_lock_(LockPath(file));
  if (!lock) {
    return false;
  }
  const std::optional<std::string> text = change(ReadWholeFile(file, kLargestText).text);
  if (!text) {
    return true;
  }
  if (text->empty()) {
    std::filesystem::remove(file, error);  // false, without an error, when it was not there
    return !error;
  }
  return ReplaceWholeFile(file, *text).Ok();
}

}  // namespace tolvarine::platform
