#pragma once

#include <string>
#include <vector>

#include "ui/dialog_template.h"
#include "ui/system_menu.h"

namespace tolvarine::ui::web {

// What names a control for screen readers on the page (a template's "nameSource"): the text it shows; the
// label beside it, at the position in the template that "label" gives; the window's caption; or nothing, for
// an icon, which the page draws as decoration. The page's script takes these numbers from the constants
// module the build writes (tools/write_page_constants.cpp), by these names.
enum class NameSource : int { OwnText = 0, Label = 1, Caption = 2, None = 3 };

// A template as the page's script builds its window from: the caption, size and font, and each control's
// id, kind, text (access keys kept), rectangle in dialog units, style, whether the template fixes its lines,
// and what names it for screen readers.
[[nodiscard]] std::string TemplateJson(const DialogTemplate& dialog_template);
// A window menu's entries.
[[nodiscard]] std::string MenuJson(const std::vector<MenuItem>& items);

}  // namespace tolvarine::ui::web
