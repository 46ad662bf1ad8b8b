#pragma once

#include <QFont>

#include "ui/dialog_template.h"
#include "ui/dialog_units.h"

namespace tolvarine::ui {

// The template's font at a fixed pixel size: its point size at 96 dots per inch, so layouts come out the same
// on every screen. A face the machine lacks resolves to a metric-compatible one (Arial to Liberation Sans).
[[nodiscard]] QFont DialogFont(const DialogTemplate& dialog_template);

// The font's average character width and height, from which the template's dialog units are converted.
[[nodiscard]] DialogBaseUnits BaseUnitsOf(const QFont& font);

}  // namespace tolvarine::ui
