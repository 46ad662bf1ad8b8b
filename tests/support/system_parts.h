#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/shared_text_files.h"

namespace tolvarine::test_support {

// The system's own shared text files (flock on Linux, LockFileEx on Windows), as the programs use them.
const platform::SharedTextFiles& SystemTextFiles();

// This test program's own file, to start it again as a helper process.
std::filesystem::path ThisProgram();

// Starts `program` with `arguments` and waits for each started process in turn: their exit codes, in order,
// -1 for one that could not be started.
std::vector<int> RunSideBySide(const std::filesystem::path& program,
                               const std::vector<std::vector<std::string>>& arguments);

}  // namespace tolvarine::test_support
