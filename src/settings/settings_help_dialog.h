#pragma once

#include "ui/dialog.h"

namespace tolvarine {

// The settings help: a fixed text of 72 lines that explains each control of the settings dialog. It takes
// nothing, changes nothing, and its result means nothing.
class SettingsHelpDialog : public ui::Dialog {
 public:
  explicit SettingsHelpDialog(ui::DialogHost& host);

 protected:
  void DoDataExchange(ui::DataExchange& dx) override;
  bool OnInitDialog() override;

 private:
  ui::Control help_list_;
};

}  // namespace tolvarine
