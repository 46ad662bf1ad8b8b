#pragma once

#include "ui/dialog_template.h"

namespace tolvarine {

// The update's warning dialog (template 129) and result dialog (template 132).
const ui::DialogTemplate& UpdateWarningTemplate();
const ui::DialogTemplate& UpdateResultTemplate();

}  // namespace tolvarine
