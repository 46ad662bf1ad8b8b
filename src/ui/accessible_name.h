#pragma once

#include <string>

#include "ui/dialog_template.h"

namespace tolvarine::ui {

// Whether the control shows a text of its own, which screen readers read as its name (buttons, check boxes,
// static texts); lists, drop-downs, progress bars and icons show none.
[[nodiscard]] bool ShowsOwnText(ControlKind kind);

// The label that names a control showing no text of its own: the nearest static text beside it (to its left
// on its first line, or just above it), as a sighted user reads the dialog; null when there is none.
[[nodiscard]] const ControlTemplate* NamingLabel(const DialogTemplate& dialog,
                                                 const ControlTemplate& control);

// The name a screen reader gives the control: its own text when it shows one; otherwise the text of its
// naming label; otherwise the name its template gives it for screen readers, else the dialog's caption.
// Every host names its controls by this rule.
[[nodiscard]] std::string AccessibleName(const DialogTemplate& dialog, const ControlTemplate& control);

}  // namespace tolvarine::ui
