#pragma once

#include <string>
#include <vector>

#include "ui/dialog_template.h"
#include "ui/system_menu.h"

namespace tolvarine::ui::web {

// A template as the page's script builds its window from: the caption, size and font, and each control's
// id, kind, text (access keys kept), rectangle in dialog units, style, whether the template fixes its lines,
// and the label that names it for screen readers.
[[nodiscard]] std::string TemplateJson(const DialogTemplate& dialog_template);
// A window menu's entries.
[[nodiscard]] std::string MenuJson(const std::vector<MenuItem>& items);

}  // namespace tolvarine::ui::web
