#include "firmware/shift_bit_dlg.h"

#include "firmware/firmware_ids.h"
#include "firmware/firmware_templates.h"

namespace tolvarine {

ShiftBitDlg::ShiftBitDlg(ui::DialogHost& host) : ui::Dialog(host, ShiftBitDlgTemplate()) {}

ShiftBitDlg::~ShiftBitDlg() = default;

void ShiftBitDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::Dialog::DoDataExchange(dx);
  ui::DdxControl(dx, kResultText, m_result_ctrl);
  ui::DdxText(dx, kResultText, m_result_text);
}

bool ShiftBitDlg::OnInitDialog() {
  if (!ui::Dialog::OnInitDialog()) {
    return false;
  }
  m_result_text = std::string(m_failed != 0 ? kFailedText : kDoneText);
  m_result_ctrl.SetText(m_result_text);
  return true;
}

}  // namespace tolvarine
