#include "firmware/update_result_dialog.h"

#include "firmware/firmware_ids.h"
#include "firmware/firmware_templates.h"

namespace tolvarine {

UpdateResultDialog::UpdateResultDialog(ui::DialogHost& host) : ui::Dialog(host, UpdateResultTemplate()) {}

UpdateResultDialog::~UpdateResultDialog() = default;

void UpdateResultDialog::DoDataExchange(ui::DataExchange& dx) {
  ui::Dialog::DoDataExchange(dx);
  ui::DdxControl(dx, kResultText, result_ctrl_);
  ui::DdxText(dx, kResultText, result_text);
}

bool UpdateResultDialog::OnInitDialog() {
  if (!ui::Dialog::OnInitDialog()) {
    return false;
  }
  if (failed == 0) {
    result_text = std::string(kDoneText);
  } else if (cause == Cause::PortNotFree) {
    result_text = std::string(kNotStartedText);
  } else if (cause == Cause::PortTaken) {
    result_text = std::string(kPortTakenText);
  } else {
    result_text = std::string(kFailedText);
  }
  result_ctrl_.SetText(result_text);
  return true;
}

}  // namespace tolvarine
