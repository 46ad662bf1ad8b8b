#include "cli/doctor/whole_file.h"

#include <cerrno>
#include <fstream>
#include <random>
#include <system_error>

namespace tolvarine::cli {
namespace {

namespace fs = std::filesystem;

std::string Reason(int error_number) {
  return std::generic_category().message(error_number != 0 ? error_number : EIO);
}

}  // namespace

std::string WriteFileWhole(const fs::path& path, std::string_view text) {
  std::error_code error;
  if (fs::is_directory(path, error)) {
    return Reason(EISDIR);
  }
  // In the same folder, so that the rename does not cross file systems; a dot file, out of a listing's way.
  std::random_device random;
  fs::path temporary;
  for (int attempt = 0; attempt < 100 && temporary.empty(); ++attempt) {
    fs::path name(".");
    name += path.filename().native();
    name += "." + std::to_string(random()) + ".tmp";
    fs::path candidate = path.parent_path() / name;
    if (!fs::exists(candidate, error)) {
      temporary = candidate;
    }
  }
  if (temporary.empty()) {
    return Reason(EEXIST);
  }
  errno = 0;
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  if (!out) {
    return Reason(errno);
  }
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.flush();
  const int write_error = errno;
  out.close();
  if (!out) {
    fs::remove(temporary, error);
    return Reason(write_error);
  }
  fs::rename(temporary, path, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return error.message();
  }
  return {};
}

}  // namespace tolvarine::cli
