#pragma once

#include <functional>
#include <utility>

namespace tolvarine {

// Who is told how a long operation advances, for a program that shows progress; the core itself prints
// nothing. No listener: nobody is told.
class ProgressListeners {
 public:
  using Listener = std::function<void(int done, int total)>;

  // The flash write: blocks written so far of the blocks to write.
  void ListenToBlocksWritten(Listener listener) { blocks_written_ = std::move(listener); }
  // The whole programming of an update (the erase, the write, the verification) in steps done of all, for a
  // window's progress bar: the erase alone takes seconds.
  void ListenToProgrammingSteps(Listener listener) { programming_steps_ = std::move(listener); }

  void BlocksWritten(int done, int total) const { Tell(blocks_written_, done, total); }
  void ProgrammingSteps(int done, int total) const { Tell(programming_steps_, done, total); }

 private:
  static void Tell(const Listener& listener, int done, int total) {
    if (listener) {
      listener(done, total);
    }
  }

  Listener blocks_written_;
  Listener programming_steps_;
};

}  // namespace tolvarine
