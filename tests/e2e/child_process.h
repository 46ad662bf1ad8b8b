#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tolvarine::e2e {

// How a program run ended.
struct ProgramResult {
  std::optional<int> exit_code;  // none when it was killed or died of a signal
  bool timed_out = false;        // it outlived its limit and was killed
  std::string out;
  std::string err;
};

// Runs in the child between fork and exec: drops privileges and the like, with async-signal-safe calls only.
// Answers false when it could not do its part; the child then ends with kChildSetupFailed.
using ChildSetup = std::function<bool()>;
inline constexpr int kChildSetupFailed = 77;

// Runs a program to its end, collecting what it writes, and kills it when it runs longer than `limit`.
ProgramResult RunProgram(const std::vector<std::string>& argv, std::chrono::milliseconds limit,
                         const ChildSetup& setup = nullptr);

// A program started in the background, whose standard output (with its standard error when `with_errors`)
// is read line by line. Its destructor ends it with SIGKILL if it is still running; only this process is
// ever signalled.
class BackgroundProgram {
 public:
  explicit BackgroundProgram(const std::vector<std::string>& argv, bool with_errors = false);
  ~BackgroundProgram();
  BackgroundProgram(const BackgroundProgram&) = delete;
  BackgroundProgram& operator=(const BackgroundProgram&) = delete;

  [[nodiscard]] bool Started() const { return pid_ > 0; }
  [[nodiscard]] pid_t Pid() const { return pid_; }
  // The next line of its standard output, waiting at most `limit`.
  std::optional<std::string> ReadLine(std::chrono::milliseconds limit);
  bool Signal(int signal_number) const;
  // Waits at most `limit` for it to end; its exit code, or none when it did not end in time or died of a
  // signal.
  std::optional<int> WaitForExit(std::chrono::milliseconds limit);
  [[nodiscard]] bool Running() const { return pid_ > 0 && !reaped_; }

 private:
  pid_t pid_ = -1;
  int pidfd_ = -1;
  int out_ = -1;
  bool reaped_ = false;
  std::string pending_;
};

}  // namespace tolvarine::e2e
