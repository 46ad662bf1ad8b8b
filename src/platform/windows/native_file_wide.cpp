#include <stdio.h>

#include "platform/native_file.h"

namespace tolvarine::platform {

// Windows' own names are UTF-16: the narrow fopen would take them in the ANSI code page and fail on any
// character outside it.
std::FILE* CreateBinaryFileNamed(const wchar_t* name) {
  return _wfopen(name, L"wb");
}

}  // namespace tolvarine::platform
