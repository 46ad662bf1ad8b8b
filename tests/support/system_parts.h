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

// Names in `folder` (made here) and on the system that are no regular file, each with what it is: a folder,
// and where the system has them a FIFO that no program writes to and a device. Reading one must neither
// wait nor take it for a file.
struct NoFile {
  std::filesystem::path path;
  const char* kind;
};
std::vector<NoFile> NamesThatAreNoFiles(const std::filesystem::path& folder);

// Starts `program` with `arguments` and waits for each started process in turn: their exit codes, in order,
// -1 for one that could not be started.
std::vector<int> RunSideBySide(const std::filesystem::path& program,
                               const std::vector<std::vector<std::string>>& arguments);

}  // namespace tolvarine::test_support
