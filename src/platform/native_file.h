#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace tolvarine::platform {

// Creates the file for binary writing, truncating one that exists; null when it cannot be. The path is opened
// by its own form, so any name the system takes will do: UTF-16 on Windows, bytes elsewhere.
[[nodiscard]] std::FILE* CreateBinaryFile(const std::filesystem::path& path);

// The path as a person finds the file from anywhere: made absolute against the current directory where the
// system has one (the page's files have no folder, and keep their name). UTF-8.
[[nodiscard]] std::string FullPathText(const std::filesystem::path& path);

// The opening by the system's own form of a name, chosen by the path's character type: the narrow one
// (native_file.cpp) for the systems whose names are bytes, the wide one in the Windows build
// (windows/native_file_wide.cpp).
[[nodiscard]] std::FILE* CreateBinaryFileNamed(const char* name);
[[nodiscard]] std::FILE* CreateBinaryFileNamed(const wchar_t* name);

}  // namespace tolvarine::platform
