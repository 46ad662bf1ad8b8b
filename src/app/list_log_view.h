#pragma once

#include <string>

#include "app/message_log.h"
#include "ui/control.h"

namespace tolvarine {

// Shows the message log in a list control of a dialog, drawing the list after every line: commands hold the
// user-interface thread, so nothing else would draw it until they return.
class ListLogView final : public MessageLogView {
 public:
  // `list` is the dialog's member that data exchange binds to the list; it outlives the view.
  explicit ListLogView(ui::Control& list) : list_(list) {}

  void AddLine(const std::string& line) override { list_.AddString(line); }
  void SetTopIndex(int index) override { list_.SetTopIndex(index); }
  void RepaintNow() override { list_.RepaintNow(); }

 private:
  ui::Control& list_;
};

}  // namespace tolvarine
