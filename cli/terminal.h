#pragma once

#include <chrono>
#include <memory>

namespace tolvarine::cli {

// What the commands need of the user's terminal (a console on Windows), whose handling differs by system.

enum class StandardStream { Input, Error };

// Whether the stream is a terminal with a user at it.
bool IsTerminal(StandardStream stream);

// Waits up to `wait` of real time, and at a terminal for a line (or the input's end), which it takes; true
// when a line came.
bool LineEntered(bool terminal, std::chrono::milliseconds wait);

// While it lives, Ctrl-C sets Caught() instead of ending the program, so that a command can still finish
// what it has started on the box.
class InterruptCatcher {
 public:
  InterruptCatcher();
  ~InterruptCatcher();
  InterruptCatcher(const InterruptCatcher&) = delete;
  InterruptCatcher& operator=(const InterruptCatcher&) = delete;

  [[nodiscard]] static bool Caught();

 private:
  struct Previous;
  std::unique_ptr<Previous> previous_;
};

}  // namespace tolvarine::cli
