#include "platform/windows/documents_directory.h"

#include <shlobj.h>
#include <windows.h>

namespace tolvarine::platform::windows {

std::optional<std::filesystem::path> DocumentsDirectory::Path() const {
  PWSTR folder = nullptr;
  std::optional<std::filesystem::path> path;
  if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_CREATE, nullptr, &folder))) {
    path = std::filesystem::path(folder);
  }
  // Freed whether or not the call succeeded, as the function asks.
  ::CoTaskMemFree(folder);
  return path;
}

}  // namespace tolvarine::platform::windows
