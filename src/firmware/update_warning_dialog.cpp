#include "firmware/update_warning_dialog.h"

#include "firmware/firmware_ids.h"
#include "firmware/firmware_templates.h"

namespace tolvarine {

UpdateWarningDialog::UpdateWarningDialog(ui::DialogHost& host) : ui::Dialog(host, UpdateWarningTemplate()) {
  MapClicked(kUpdateWarningOkButton, [this] { ui::Dialog::OnOK(); });
}

UpdateWarningDialog::~UpdateWarningDialog() = default;

void UpdateWarningDialog::DoDataExchange(ui::DataExchange& /*dx*/) {}

}  // namespace tolvarine
