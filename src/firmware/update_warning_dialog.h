#pragma once

#include "ui/dialog.h"

namespace tolvarine {

// The warning before a firmware update: the update clears the box's pairings and settings. Only its OK
// button (id 1046) answers kIdOk; Cancel is the default button and has the focus, so Enter and Escape cancel.
class UpdateWarningDialog : public ui::Dialog {
 public:
  explicit UpdateWarningDialog(ui::DialogHost& host);
  ~UpdateWarningDialog() override;
  UpdateWarningDialog(const UpdateWarningDialog&) = delete;
  UpdateWarningDialog& operator=(const UpdateWarningDialog&) = delete;

 protected:
  // The dialog has no members to exchange.
  void DoDataExchange(ui::DataExchange& dx) override;
};

}  // namespace tolvarine
