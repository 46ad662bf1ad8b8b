#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/dialog.h"

namespace tolvarine {

// The result of a firmware update, one line of text and OK. The caller sets failed before running it.
class UpdateResultDialog : public ui::Dialog {
 public:
  static constexpr std::string_view kFailedText = "Update failed. Please unplug the device and try again.";
  static constexpr std::string_view kDoneText = "Firmware update done. Please re-pair device.";

  explicit UpdateResultDialog(ui::DialogHost& host);
  ~UpdateResultDialog() override;
  UpdateResultDialog(const UpdateResultDialog&) = delete;
  UpdateResultDialog& operator=(const UpdateResultDialog&) = delete;

  // Nonzero: the update failed.
  std::int32_t failed = 0;
  std::string result_text;

 protected:
  void DoDataExchange(ui::DataExchange& dx) override;
  bool OnInitDialog() override;

 private:
  ui::Control result_ctrl_;
};

}  // namespace tolvarine
