/*
 * Moves values between a dialog's members and its controls, in the direction the DataExchange
 * carries, so one DoDataExchange serves both opening and confirming.
 */
#include "ui/data_exchange.h"

#include "ui/dialog.h"

namespace tolvarine::ui {

Control DataExchange::Item(int id) const {
  return dialog_.Item(id);
}

void DdxControl(DataExchange& dx, int id, Control& control) {
  control = dx.Item(id);
}

void DdxCheck(DataExchange& dx, int id, int& value) {
  Control control = dx.Item(id);
  if (dx.SaveAndValidate()) {
    // Reads back as 0 or 1, so a member that held 5 becomes 1 after a round trip.
    value = control.GetCheck();
  } else {
    control.SetCheck(value);
  }
}

void DdxListIndex(DataExchange& dx, int id, int& index) {
  Control control = dx.Item(id);
  if (dx.SaveAndValidate()) {
    index = control.GetCurSel();
  } else {
    control.SetCurSel(index);
  }
}

void DdxText(DataExchange& dx, int id, std::string& text) {
  Control control = dx.Item(id);
  if (dx.SaveAndValidate()) {
    text = control.GetText();
  } else {
    control.SetText(text);
  }
}

}  // namespace tolvarine::ui
