#pragma once

#include <functional>
#include <memory>

namespace tolvarine::platform {

// A line of execution beside the one that starts it, for work that waits on a port while the user-interface
// thread goes on: a thread of its own on a desktop, a second line on the page's one thread in the browser.
// Start, Join and Running belong to the line that owns it.
class LineOfExecution {
 public:
  virtual ~LineOfExecution() = default;

  // Starts `body`; false when one is still running or the line could not be started.
  virtual bool Start(std::function<void()> body) = 0;
  // Waits until the body has returned; at once when none was started.
  virtual void Join() = 0;
  // Whether the body is still running (it may end at any moment).
  [[nodiscard]] virtual bool Running() const = 0;
};

// The form of the system the program runs on; each program links the library of its own form
// (platform/threads on a desktop, platform/web on the page).
std::unique_ptr<LineOfExecution> MakeLineOfExecution();

}  // namespace tolvarine::platform
