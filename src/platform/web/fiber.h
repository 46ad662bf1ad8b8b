#pragma once

#include <functional>
#include <memory>

namespace tolvarine::platform::web {

// A fiber: a second flow of control on the page's one thread, with a C stack of its own. It runs while the
// flow that started it waits on the page (a read, a sleep, a dialog), and that one runs while it waits.
// Nothing runs at the same time as anything else, so what they share needs no lock; only the order of the
// waits decides who goes on.
class Fiber {
 public:
  Fiber() = default;
  ~Fiber();
  Fiber(const Fiber&) = delete;
  Fiber& operator=(const Fiber&) = delete;

  // Starts `body`; it begins at the starter's next wait. False when one is still running.
  bool Start(std::function<void()> body);
  // Waits until the body has returned; at once when none was started.
  void Join();
  [[nodiscard]] bool Running() const { return running_; }

  // For the entry the page calls.
  void RunBody();

 private:
  static constexpr std::size_t kStackSize = 64 * 1024;

  std::function<void()> body_;
  std::unique_ptr<unsigned char[]> stack_;
  bool started_ = false;
  bool running_ = false;
};

}  // namespace tolvarine::platform::web
