#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace tolvarine::cli {

// What the commands need of the user's terminal (a console on Windows), whose handling differs by system.

enum class StandardStream { Input, Error };

// Whether the stream is a terminal with a user at it.
bool IsTerminal(StandardStream stream);

// How a line is redrawn in place on the terminal at standard error.
enum class LineRedraw { EscapeSequences, CarriageReturn };

// While it lives, the terminal at standard error takes escape sequences where it can be told to (a Windows
// console's virtual-terminal processing, put back as it was afterwards); Redraw() says whether it does.
class LineRedrawMode {
 public:
  LineRedrawMode();
  ~LineRedrawMode() {
    if (put_back_) {
      put_back_();
    }
  }
  LineRedrawMode(const LineRedrawMode&) = delete;
  LineRedrawMode& operator=(const LineRedrawMode&) = delete;

  [[nodiscard]] LineRedraw Redraw() const { return redraw_; }

 private:
  LineRedraw redraw_ = LineRedraw::EscapeSequences;
  // Puts the terminal's mode back as it was; empty where nothing was changed.
  std::function<void()> put_back_;
};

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
