#pragma once

#include <functional>
#include <memory>

namespace tolvarine::platform {

// A flow of control beside the one that starts it, for work that waits on a port while the user-interface
// thread goes on: a thread of its own on a desktop, a fiber on the page's one thread in the browser. Start,
// Join and Running belong to the flow that owns it.
class Worker {
 public:
  virtual ~Worker() = default;

  // Starts `body`; false when one is still running or the worker could not be started.
  virtual bool Start(std::function<void()> body) = 0;
  // Waits until the body has returned; at once when none was started.
  virtual void Join() = 0;
  // Whether the body is still running (it may end at any moment).
  [[nodiscard]] virtual bool Running() const = 0;
};

// The worker of the system the program runs on; each program links the library that implements it for its
// system (platform/threads on a desktop, platform/web on the page).
std::unique_ptr<Worker> MakeWorker();

}  // namespace tolvarine::platform
