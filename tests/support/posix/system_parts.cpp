#include "support/system_parts.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "platform/posix/locked_text_files.h"

extern char** environ;

namespace tolvarine::test_support {

const platform::SharedTextFiles& SystemTextFiles() {
  static const platform::posix::LockedTextFiles files;
  return files;
}

std::filesystem::path ThisProgram() {
  return std::filesystem::read_symlink("/proc/self/exe");
}

std::vector<NoFile> NamesThatAreNoFiles(const std::filesystem::path& folder) {
  std::filesystem::create_directory(folder / "folder.json");
  const std::filesystem::path fifo = folder / "fifo.json";
  std::vector<NoFile> names{{folder / "folder.json", "folder"}, {"/dev/zero", "device"}};
  if (::mkfifo(fifo.c_str(), 0600) == 0) {
    names.push_back({fifo, "FIFO"});
  }
  return names;
}

std::vector<int> RunSideBySide(const std::filesystem::path& program,
                               const std::vector<std::vector<std::string>>& arguments) {
  std::vector<pid_t> started;
  for (const std::vector<std::string>& each : arguments) {
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), each.begin(), each.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
      argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    started.push_back(::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) == 0 ? pid
                                                                                                        : -1);
  }
  std::vector<int> codes;
  for (const pid_t pid : started) {
    int status = 0;
    codes.push_back(pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status)
                                                                                      : -1);
  }
  return codes;
}

}  // namespace tolvarine::test_support
