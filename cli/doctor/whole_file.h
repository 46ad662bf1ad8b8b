#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tolvarine::cli {

// Writes `text` to `path` whole or not at all, as every file the program writes is
// (platform::ReplaceWholeFile). Answers why it could not be written, in the system's words where it gave
// any (empty when it was written).
std::string WriteFileWhole(const std::filesystem::path& path, std::string_view text);

}  // namespace tolvarine::cli
