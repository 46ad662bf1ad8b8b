#include <system_error>

#include "platform/native_file.h"
#include "platform/utf8_path.h"

namespace tolvarine::platform {

std::string FullPathText(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(path, error);
  return Utf8FromPath(error ? path : full);
}

}  // namespace tolvarine::platform
