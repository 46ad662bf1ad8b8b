#pragma once

#include <string_view>

namespace tolvarine::cli {

// From Catch() until the object goes, Ctrl-C (SIGINT), SIGTERM and SIGHUP (a closed terminal) are counted
// instead of ending the program, so that a command can decide what stopping costs; the earlier handling
// then comes back. The handler only counts, which is safe in a signal handler. One object at a time.
class InterruptSignals {
 public:
  InterruptSignals() = default;
  ~InterruptSignals();
  InterruptSignals(const InterruptSignals&) = delete;
  InterruptSignals& operator=(const InterruptSignals&) = delete;

  void Catch();

  [[nodiscard]] int Interrupts() const;
  // SIGTERM, SIGHUP, or on Windows Ctrl-Break, a closed console, a logoff or a shutdown.
  [[nodiscard]] bool Terminated() const;
  // Whether any of them came.
  [[nodiscard]] bool Any() const { return Interrupts() > 0 || Terminated(); }

  // A line the handler writes to standard error at each signal from now on, as it comes, for a time when
  // the command cannot act on one at once; null writes none. The text must outlive its use.
  void SetNotice(const char* line) const;

  // The stop a termination asked for is done: the port is closed and the last line written. Where the system
  // ends the program as soon as its handler returns (a Windows console being closed, a logoff, a shutdown),
  // the handler waits for this, within what the system allows; elsewhere it changes nothing.
  void StopFinished();

 private:
  bool catching_ = false;
};

// Until a command catches the signals itself (InterruptSignals) and again after, SIGINT, SIGTERM and SIGHUP
// (Ctrl-C, Ctrl-Break and a closed console on Windows) end the run at once: the program has changed nothing
// on the box then. It says so on standard error, prints a report of the run named `command` when `json` is
// set, and ends with `exit_code`. Everything it writes is made now, so that the handler only writes and ends.
void EndRunAtOnceOnSignals(std::string_view command, bool json, int exit_code);

}  // namespace tolvarine::cli
