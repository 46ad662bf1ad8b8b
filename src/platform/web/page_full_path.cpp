#include "platform/native_file.h"
#include "platform/utf8_path.h"

namespace tolvarine::platform {

// The page keeps its files in one folder of its memory, offered as downloads by their names.
std::string FullPathText(const std::filesystem::path& path) {
  return Utf8FromPath(path);
}

}  // namespace tolvarine::platform
