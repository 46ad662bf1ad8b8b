#include "cli/doctor/whole_file.h"

#include "platform/whole_file.h"

namespace tolvarine::cli {

std::string WriteFileWhole(const std::filesystem::path& path, std::string_view text) {
  const platform::WholeFileWrite written = platform::ReplaceWholeFile(path, text);
  if (written.Ok()) {
    return {};
  }
  if (!written.system_message.empty()) {
    return written.system_message;
  }
  return written.problem == platform::FileProblem::Folder ? "it is a folder" : "the system refused it";
}

}  // namespace tolvarine::cli
