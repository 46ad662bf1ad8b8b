#pragma once

#include <span>
#include <string_view>

#include "ui/dialog_template.h"

namespace tolvarine {

// The settings dialog (template 130) and its help page (template 133).
const ui::DialogTemplate& SettingsTemplate();
const ui::DialogTemplate& SettingsHelpTemplate();

// The help page's 72 lines, blanks and all.
std::span<const std::string_view> SettingsHelpLines();

}  // namespace tolvarine
