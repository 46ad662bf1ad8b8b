#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace tolvarine::e2e {
namespace {

using SteadyClock = std::chrono::steady_clock;

int PidFd(pid_t pid) {
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

int MillisecondsLeft(SteadyClock::time_point end) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - SteadyClock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

std::optional<int> ExitCodeOf(int status) {
  return WIFEXITED(status) ? std::optional(WEXITSTATUS(status)) : std::nullopt;
}

// Forks and execs; the child's standard output and error go to the given descriptors (-1 keeps them).
pid_t Spawn(const std::vector<std::string>& argv, int out, int err, const ChildSetup& setup) {
  std::vector<char*> args;
  for (const std::string& arg : argv) {
    args.push_back(const_cast<char*>(arg.c_str()));
  }
  args.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid != 0) {
    return pid;
  }
  if ((out >= 0 && ::dup2(out, STDOUT_FILENO) < 0) || (err >= 0 && ::dup2(err, STDERR_FILENO) < 0)) {
    ::_exit(kChildSetupFailed);
  }
  if (setup && !setup()) {
    ::_exit(kChildSetupFailed);
  }
  ::execv(args[0], args.data());
  ::_exit(127);
}

// Appends what is there to read; false at the end of the stream.
bool Drain(int fd, std::string& into) {
  std::array<char, 4096> chunk{};
  const ssize_t n = ::read(fd, chunk.data(), chunk.size());
  if (n > 0) {
    into.append(chunk.data(), static_cast<std::size_t>(n));
    return true;
  }
  return n < 0 && (errno == EINTR || errno == EAGAIN);
}

}  // namespace

ProgramResult RunProgram(const std::vector<std::string>& argv, std::chrono::milliseconds limit,
                         const ChildSetup& setup) {
  ProgramResult result;
  int out_pipe[2];
  int err_pipe[2];
  if (::pipe2(out_pipe, O_CLOEXEC) != 0) {
    return result;
  }
  if (::pipe2(err_pipe, O_CLOEXEC) != 0) {
    ::close(out_pipe[0]);
    ::close(out_pipe[1]);
    return result;
  }
  const pid_t pid = Spawn(argv, out_pipe[1], err_pipe[1], setup);
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  const SteadyClock::time_point end = SteadyClock::now() + limit;
  bool out_open = pid > 0;
  bool err_open = pid > 0;
  while (out_open || err_open) {
    std::array<pollfd, 2> watched{{{.fd = out_open ? out_pipe[0] : -1, .events = POLLIN, .revents = 0},
                                   {.fd = err_open ? err_pipe[0] : -1, .events = POLLIN, .revents = 0}}};
    const int ready = ::poll(watched.data(), watched.size(), MillisecondsLeft(end));
    if (ready == 0) {
      result.timed_out = true;
      break;
    }
    if (ready < 0 && errno != EINTR) {
      break;
    }
    if (watched[0].revents != 0) {
      out_open = Drain(out_pipe[0], result.out);
    }
    if (watched[1].revents != 0) {
      err_open = Drain(err_pipe[0], result.err);
    }
  }
  ::close(out_pipe[0]);
  ::close(err_pipe[0]);
  if (pid <= 0) {
    return result;
  }
  // A program may close its output and go on running: its end is awaited within the limit as well.
  const int pidfd = PidFd(pid);
  if (!result.timed_out && pidfd >= 0) {
    pollfd watched{.fd = pidfd, .events = POLLIN, .revents = 0};
    int ready = -1;
    do {
      ready = ::poll(&watched, 1, MillisecondsLeft(end));
    } while (ready < 0 && errno == EINTR);
    result.timed_out = ready == 0;
  }
  if (pidfd >= 0) {
    ::close(pidfd);
  }
  if (result.timed_out) {
    ::kill(pid, SIGKILL);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.exit_code = result.timed_out ? std::nullopt : ExitCodeOf(status);
  return result;
}

BackgroundProgram::BackgroundProgram(const std::vector<std::string>& argv, bool with_errors) {
  int out_pipe[2];
  if (::pipe2(out_pipe, O_CLOEXEC) != 0) {
    return;
  }
  pid_ = Spawn(argv, out_pipe[1], with_errors ? out_pipe[1] : -1, nullptr);
  ::close(out_pipe[1]);
  out_ = out_pipe[0];
  if (pid_ > 0) {
    pidfd_ = PidFd(pid_);
  }
}

BackgroundProgram::~BackgroundProgram() {
  if (Running()) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  if (pidfd_ >= 0) {
    ::close(pidfd_);
  }
  if (out_ >= 0) {
    ::close(out_);
  }
}

std::optional<std::string> BackgroundProgram::ReadLine(std::chrono::milliseconds limit) {
  const SteadyClock::time_point end = SteadyClock::now() + limit;
  for (;;) {
    const std::size_t newline = pending_.find('\n');
    if (newline != std::string::npos) {
      std::string line = pending_.substr(0, newline);
      pending_.erase(0, newline + 1);
      return line;
    }
    pollfd watched{.fd = out_, .events = POLLIN, .revents = 0};
    const int ready = ::poll(&watched, 1, MillisecondsLeft(end));
    if (ready == 0 || (ready < 0 && errno != EINTR) || (ready > 0 && !Drain(out_, pending_))) {
      return std::nullopt;
    }
  }
}

bool BackgroundProgram::Signal(int signal_number) const {
  return Running() && ::kill(pid_, signal_number) == 0;
}

std::optional<int> BackgroundProgram::WaitForExit(std::chrono::milliseconds limit) {
  if (!Running() || pidfd_ < 0) {
    return std::nullopt;
  }
  pollfd watched{.fd = pidfd_, .events = POLLIN, .revents = 0};
  int ready = -1;
  do {
    ready = ::poll(&watched, 1, static_cast<int>(limit.count()));
  } while (ready < 0 && errno == EINTR);
  if (ready <= 0) {
    return std::nullopt;
  }
  int status = 0;
  if (::waitpid(pid_, &status, 0) != pid_) {
    return std::nullopt;
  }
  reaped_ = true;
  return ExitCodeOf(status);
}

}  // namespace tolvarine::e2e
