#include "cli/interrupt_signals.h"

#include <windows.h>

#include <array>
#include <atomic>
#include <cstring>
#include <string>

#include "cli/windows/console_control.h"

namespace tolvarine::cli {
namespace {

// Windows gives a closing console's handler 5 seconds, a logoff's or a shutdown's at least that, before it
// ends the process anyway; the stop's last frames and line take well under a second.
constexpr DWORD kStopWaitMs = 4500;

// The console calls its handler on a thread of its own, with nothing but static storage to reach.
std::atomic<int> interrupts{0};
std::atomic<int> terminations{0};
std::atomic<const char*> notice{nullptr};
// Set once the stop is done; manual reset, so every handler still waiting sees it.
HANDLE stop_finished = nullptr;

void WriteAll(DWORD which, std::string_view text) {
  DWORD written = 0;
  if (!text.empty()) {
    ::WriteFile(::GetStdHandle(which), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  }
}

// What the run says and prints when an event ends it at once: Ctrl-C, Ctrl-Break, and the console closed (or
// a logoff, a shutdown).
struct Ending {
  std::string said;
  std::string report;
};
std::array<Ending, 3> endings;
std::atomic<int> ending_exit_code{0};

std::size_t EndingOf(DWORD event) {
  return event == CTRL_C_EVENT ? 0 : event == CTRL_BREAK_EVENT ? 1 : 2;
}

BOOL WINAPI EndAtOnce(DWORD event) {
  const Ending& ending = endings[EndingOf(event)];
  WriteAll(STD_ERROR_HANDLE, ending.said);
  WriteAll(STD_OUTPUT_HANDLE, ending.report);
  ::ExitProcess(static_cast<UINT>(ending_exit_code.load(std::memory_order_relaxed)));
}

bool EndsTheProcessOnReturn(DWORD event) {
  return event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
}

}  // namespace

// Ctrl-C counts as an interrupt; Ctrl-Break, a closed console window, a logoff or a shutdown ask the program
// to end, as SIGTERM does on other systems. For the last three the process ends when this returns, so it
// waits for the stop to be done first.
BOOL WINAPI OnConsoleControl(DWORD event) {
  (event == CTRL_C_EVENT ? interrupts : terminations).fetch_add(1, std::memory_order_relaxed);
  if (const char* line = notice.load(std::memory_order_relaxed)) {
    WriteAll(STD_ERROR_HANDLE, line);
  }
  if (EndsTheProcessOnReturn(event) && stop_finished != nullptr) {
    ::WaitForSingleObject(stop_finished, kStopWaitMs);
  }
  return TRUE;
}

void InterruptSignals::Catch() {
  if (catching_) {
    return;
  }
  catching_ = true;
  interrupts = 0;
  terminations = 0;
  notice = nullptr;
  if (stop_finished == nullptr) {
    stop_finished = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  } else {
    ::ResetEvent(stop_finished);
  }
  ::SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

InterruptSignals::~InterruptSignals() {
  if (catching_) {
    notice = nullptr;
    StopFinished();
    ::SetConsoleCtrlHandler(OnConsoleControl, FALSE);
  }
}

void InterruptSignals::SetNotice(const char* line) const {
  notice = catching_ ? line : nullptr;
}

void InterruptSignals::StopFinished() {
  if (catching_ && stop_finished != nullptr) {
    ::SetEvent(stop_finished);
  }
}

int InterruptSignals::Interrupts() const {
  return !catching_ ? 0 : interrupts.load(std::memory_order_relaxed);
}

bool InterruptSignals::Terminated() const {
  return catching_ && terminations.load(std::memory_order_relaxed) > 0;
}

void EndRunAtOnceOnSignals(std::string_view command, bool json, int exit_code) {
  ending_exit_code = exit_code;
  const std::array<const char*, 3> said = {"Ctrl-C", "Ctrl-Break", "the console's closing"};
  const std::array<const char*, 3> names = {"CTRL_C_EVENT", "CTRL_BREAK_EVENT", "CTRL_CLOSE_EVENT"};
  for (std::size_t i = 0; i < endings.size(); ++i) {
    endings[i].said = "tolvarine-cli " + std::string(command) + ": ended by " + said[i] +
                      "; nothing was changed on the box\r\n";
    endings[i].report = json ? "{\n  \"command\": \"" + std::string(command) +
                                   "\",\n  \"ended_by_signal\": \"" + names[i] +
                                   "\",\n  \"exit_code\": " + std::to_string(exit_code) + "\n}\n"
                             : std::string();
  }
  ::SetConsoleCtrlHandler(EndAtOnce, TRUE);
}

}  // namespace tolvarine::cli
