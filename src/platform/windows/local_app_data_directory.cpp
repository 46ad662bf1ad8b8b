#include "platform/windows/local_app_data_directory.h"

#include <shlobj.h>
#include <windows.h>

namespace tolvarine::platform::windows {

std::optional<std::filesystem::path> LocalAppDataDirectory::Path() const {
  PWSTR folder = nullptr;
  std::optional<std::filesystem::path> path;
  if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &folder))) {
    path = std::filesystem::path(folder) / L"Tolvarine";
  }
  // Freed whether or not the call succeeded, as the function asks.
  ::CoTaskMemFree(folder);
  return path;
}

}  // namespace tolvarine::platform::windows
