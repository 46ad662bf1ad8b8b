#include "settings/settings_help_dialog.h"

#include <string>

#include "settings/settings_ids.h"
#include "settings/settings_templates.h"

namespace tolvarine {

SettingsHelpDialog::SettingsHelpDialog(ui::DialogHost& host) : ui::Dialog(host, SettingsHelpTemplate()) {}

void SettingsHelpDialog::DoDataExchange(ui::DataExchange& dx) {
  ui::Dialog::DoDataExchange(dx);
  ui::DdxControl(dx, kHelpTextList, help_list_);
}

bool SettingsHelpDialog::OnInitDialog() {
  if (!ui::Dialog::OnInitDialog()) {
    return false;
  }
  for (std::string_view line : SettingsHelpLines()) {
    help_list_.AddString(std::string(line));
  }
  return true;
}

}  // namespace tolvarine
