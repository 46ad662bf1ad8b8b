#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tolvarine::platform {

// The program keeps file names as UTF-8 text; a path keeps them as its system does (bytes on Linux, UTF-16
// on Windows). A path made from a plain std::string takes it in the system's narrow encoding, which on
// Windows is the ANSI code page and loses every name outside it, so names cross only through these two.
// Where the system keeps bytes they pass as they are (a Linux file name may be any bytes); where it keeps
// UTF-16, what is no character in the other encoding becomes U+FFFD.
std::filesystem::path PathFromUtf8(std::string_view text);
std::string Utf8FromPath(const std::filesystem::path& path);

}  // namespace tolvarine::platform
