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

 private:
  bool catching_ = false;
};

}  // namespace tolvarine::cli
