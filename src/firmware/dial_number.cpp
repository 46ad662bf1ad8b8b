#include "firmware/dial_number.h"

#include "firmware/firmware_ids.h"
#include "firmware/firmware_templates.h"

namespace tolvarine {

DialNumber::DialNumber(ui::DialogHost& host) : ui::Dialog(host, DialNumberTemplate()) {
  MapClicked(kDialNumberOkButton, [this] { ui::Dialog::OnOK(); });
}

DialNumber::~DialNumber() = default;

void DialNumber::DoDataExchange(ui::DataExchange& /*dx*/) {}

}  // namespace tolvarine
