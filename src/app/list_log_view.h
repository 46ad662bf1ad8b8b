#pragma once

#include <string>

#include "log/message_log.h"
#include "ui/control.h"

namespace tolvarine {

// Shows the message log in a list control of a dialog, drawing the list after every line, on the
// user-interface thread (UiThreadLogView brings it the lines of a command thread).
class ListLogView final : public MessageLogView {
 public:
  // `list` is the dialog's member that data exchange binds to the list; it outlives the view.
  explicit ListLogView(ui::Control& list) : list_(list) {}

  // Once there are more lines than fit, the newest kVisibleLines of them are scrolled into view.
  static constexpr int kScrollThreshold = 25;
  static constexpr int kVisibleLines = 23;

  void AddLine(const std::string& line) override {
    list_.AddString(line);
    // Asking a list to put the line after its last at the top is out of range and leaves it scrolled as it
    // was, so the list only moves once it holds more lines than fit.
    ++line_count_;
    if (line_count_ > kScrollThreshold) {
      top_index_ = line_count_ - kVisibleLines;
    }
    list_.SetTopIndex(top_index_);
  }
  void RepaintNow() override { list_.RepaintNow(); }

 private:
  ui::Control& list_;
  int line_count_ = 0;
  int top_index_ = 0;
};

}  // namespace tolvarine
