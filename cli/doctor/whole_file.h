#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tolvarine::cli {

// Writes `text` to `path` whole or not at all: into a new file beside it, flushed and closed, which then
// takes the name, replacing a file of that name in one step. Answers why it could not be written (empty
// when it was); a failure leaves no new file behind and `path` as it was.
std::string WriteFileWhole(const std::filesystem::path& path, std::string_view text);

}  // namespace tolvarine::cli
