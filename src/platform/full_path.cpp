#include "platform/full_path.h"

#include <filesystem>
#include <system_error>

#include "platform/utf8_path.h"

namespace tolvarine::platform {

std::string FullPathOf(const std::string& name) {
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(PathFromUtf8(name), error);
  return error ? name : Utf8FromPath(full);
}

}  // namespace tolvarine::platform
