#include "cli/interrupt_signals.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>
#include <string>

namespace tolvarine::cli {
namespace {

// A signal handler reaches only static storage; lock-free atomics are safe to touch from it.
std::atomic<int> interrupts{0};
std::atomic<int> terminations{0};
std::atomic<const char*> notice{nullptr};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<const char*>::is_always_lock_free);

constexpr std::array<int, 3> kCaught{SIGINT, SIGTERM, SIGHUP};
std::array<struct sigaction, kCaught.size()> previous{};

void WriteAll(int fd, const char* text, std::size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(fd, text, length);
    if (written <= 0) {
      return;
    }
    text += written;
    length -= static_cast<std::size_t>(written);
  }
}

void Count(int signal_number) {
  (signal_number == SIGINT ? interrupts : terminations).fetch_add(1, std::memory_order_relaxed);
  if (const char* line = notice.load(std::memory_order_relaxed)) {
    WriteAll(STDERR_FILENO, line, std::strlen(line));
  }
}

// What the run says and prints when a signal ends it at once, one pair per caught signal.
struct Ending {
  std::string said;
  std::string report;
};
std::array<Ending, kCaught.size()> endings;
std::atomic<int> ending_exit_code{0};

const char* NameOf(int signal_number) {
  switch (signal_number) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    default:
      return "SIGHUP";
  }
}

extern "C" void EndAtOnce(int signal_number) {
  for (std::size_t i = 0; i < kCaught.size(); ++i) {
    if (kCaught[i] == signal_number) {
      WriteAll(STDERR_FILENO, endings[i].said.data(), endings[i].said.size());
      WriteAll(STDOUT_FILENO, endings[i].report.data(), endings[i].report.size());
    }
  }
  ::_exit(ending_exit_code.load(std::memory_order_relaxed));
}

}  // namespace

void InterruptSignals::Catch() {
  if (catching_) {
    return;
  }
  catching_ = true;
  interrupts = 0;
  terminations = 0;
  notice = nullptr;
  struct sigaction counting {};
  counting.sa_handler = Count;
  sigemptyset(&counting.sa_mask);
  // Interrupted calls resume: the serial code and the sleeps would otherwise see errors for a key press.
  counting.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kCaught.size(); ++i) {
    ::sigaction(kCaught[i], &counting, &previous[i]);
  }
}

InterruptSignals::~InterruptSignals() {
  if (!catching_) {
    return;
  }
  notice = nullptr;
  for (std::size_t i = 0; i < kCaught.size(); ++i) {
    ::sigaction(kCaught[i], &previous[i], nullptr);
  }
}

void InterruptSignals::SetNotice(const char* line) const {
  notice = catching_ ? line : nullptr;
}

void InterruptSignals::StopFinished() {}

int InterruptSignals::Interrupts() const {
  return !catching_ ? 0 : interrupts.load(std::memory_order_relaxed);
}

bool InterruptSignals::Terminated() const {
  return catching_ && terminations.load(std::memory_order_relaxed) > 0;
}

void EndRunAtOnceOnSignals(std::string_view command, bool json, int exit_code) {
  ending_exit_code = exit_code;
  struct sigaction ending {};
  ending.sa_handler = EndAtOnce;
  sigemptyset(&ending.sa_mask);
  for (std::size_t i = 0; i < kCaught.size(); ++i) {
    const std::string name = NameOf(kCaught[i]);
    endings[i].said =
        "tolvarine-cli " + std::string(command) + ": ended by " + name + "; nothing was changed on the box\n";
    endings[i].report = json ? "{\n  \"command\": \"" + std::string(command) +
                                   "\",\n  \"ended_by_signal\": \"" + name +
                                   "\",\n  \"exit_code\": " + std::to_string(exit_code) + "\n}\n"
                             : std::string();
    ::sigaction(kCaught[i], &ending, nullptr);
  }
}

}  // namespace tolvarine::cli
