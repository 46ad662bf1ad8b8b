#include "platform/native_file.h"

namespace tolvarine::platform {

std::FILE* CreateBinaryFile(const std::filesystem::path& path) {
  return CreateBinaryFileNamed(path.c_str());
}

std::FILE* CreateBinaryFileNamed(const char* name) {
  return std::fopen(name, "wb");
}

}  // namespace tolvarine::platform
