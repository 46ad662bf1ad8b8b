#pragma once

#include <vector>

namespace tolvarine::ui {

// The dialogs whose modal runs are going, innermost last: the user reaches only the innermost, and a new
// dialog belongs to it. Every host keeps one.
template <typename Window>
class OpenDialogs {
 public:
  void Push(Window* window) { open_.push_back(window); }
  void Pop(Window* window) { std::erase(open_, window); }
  // The innermost open dialog, null when none is open.
  [[nodiscard]] Window* Top() const { return open_.empty() ? nullptr : open_.back(); }

 private:
  std::vector<Window*> open_;
};

}  // namespace tolvarine::ui
