#pragma once

#include "ui/dialog.h"

namespace tolvarine {

// The About box: the program's name, its version and its icon, closed with OK, Enter, Escape or the close
// box.
class CAboutDlg : public ui::Dialog {
 public:
  explicit CAboutDlg(ui::DialogHost& host);
};

}  // namespace tolvarine
