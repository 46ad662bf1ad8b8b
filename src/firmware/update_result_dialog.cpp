#include "firmware/update_result_dialog.h"

#include "firmware/firmware_ids.h"
#include "firmware/firmware_templates.h"

namespace tolvarine {

UpdateResultDialog::UpdateResultDialog(ui::DialogHost& host) : ui::Dialog(host, UpdateResultTemplate()) {}

UpdateResultDialog::~UpdateResultDialog() = default;

void UpdateResultDialog::DoDataExchange(ui::DataExchange& dx) {
  ui::Dialog::DoDataExchange(dx);
  ui::DdxControl(dx, kResultText, m_result_ctrl);
  ui::DdxText(dx, kResultText, m_result_text);
}

bool UpdateResultDialog::OnInitDialog() {
  if (!ui::Dialog::OnInitDialog()) {
    return false;
  }
  m_result_text = std::string(m_failed != 0 ? kFailedText : kDoneText);
  m_result_ctrl.SetText(m_result_text);
  return true;
}

}  // namespace tolvarine
