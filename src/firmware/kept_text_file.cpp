#include "firmware/kept_text_file.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>

namespace tolvarine {

std::string KeptTextFile::Load() const {
  std::ifstream in(directory_ / file_name_, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void KeptTextFile::Store(std::string_view text) {
  std::error_code error;
  const std::filesystem::path file = directory_ / file_name_;
  if (text.empty()) {
    std::filesystem::remove(file, error);
    return;
  }
  std::filesystem::create_directories(directory_, error);
  // Written aside and renamed into place, so that a cut in the middle never leaves half of it.
  std::filesystem::path written = file;
  written += ".new";
  {
    std::ofstream out(written, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out.flush()) {
      out.close();
      std::filesystem::remove(written, error);
      return;
    }
  }
  std::filesystem::rename(written, file, error);
}

KeptBtAddress KeptBtAddressInDirectory(std::optional<std::filesystem::path> directory) {
  if (!directory) {
    return KeptBtAddress(nullptr);
  }
  return KeptBtAddress(std::make_unique<KeptTextFile>(std::move(*directory), KeptBtAddress::kFileName));
}

}  // namespace tolvarine
