#pragma once

#include "ui/dialog_template.h"

namespace tolvarine {

// The capture dialog (template 131): its message text and OK.
const ui::DialogTemplate& TraceCaptureTemplate();

}  // namespace tolvarine
