#pragma once

namespace tolvarine::cli {

// From Catch() until the object goes, Ctrl-C (SIGINT) and SIGTERM are counted instead of ending the program,
// so that a command can decide what stopping costs; the earlier handling then comes back. The handler only
// counts, which is safe in a signal handler. One object at a time.
class InterruptSignals {
 public:
  InterruptSignals() = default;
  ~InterruptSignals();
  InterruptSignals(const InterruptSignals&) = delete;
  InterruptSignals& operator=(const InterruptSignals&) = delete;

  void Catch();

  [[nodiscard]] int Interrupts() const;
  [[nodiscard]] bool Terminated() const;

  // The stop a termination asked for is done: the port is closed and the last line written. Where the system
  // ends the program as soon as its handler returns (a Windows console being closed, a logoff, a shutdown),
  // the handler waits for this, within what the system allows; elsewhere it changes nothing.
  void StopFinished();

 private:
  bool catching_ = false;
};

}  // namespace tolvarine::cli
