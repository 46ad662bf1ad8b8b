#pragma once

#include "ui/dialog.h"

namespace tolvarine {

// The About box: the program's name, its version and its icon, closed with OK, Enter, Escape or the close
// box.
class AboutBox : public ui::Dialog {
 public:
  explicit AboutBox(ui::DialogHost& host);
};

}  // namespace tolvarine
