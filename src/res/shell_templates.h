#pragma once

#include "ui/dialog_template.h"

namespace tolvarine {

// The main window (template 102) and the About box (template 100).
const ui::DialogTemplate& MainDialogTemplate();
const ui::DialogTemplate& AboutBoxTemplate();

}  // namespace tolvarine
