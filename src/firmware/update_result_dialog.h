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
  // When another program is the cause, unplugging the box would cut that program's work instead.
  static constexpr std::string_view kNotStartedText =
      "Update not started: another program is using the port. Close it and try again.";
  static constexpr std::string_view kPortTakenText =
      "Update failed: another program took the port. Close it and update again; do not unplug.";

  // Why a failed update failed, where that changes the advice.
  enum class Cause : std::uint8_t { Box, PortNotFree, PortTaken };

  explicit UpdateResultDialog(ui::DialogHost& host);
  ~UpdateResultDialog() override;
  UpdateResultDialog(const UpdateResultDialog&) = delete;
  UpdateResultDialog& operator=(const UpdateResultDialog&) = delete;

  // Nonzero: the update failed.
  std::int32_t failed = 0;
  Cause cause = Cause::Box;
  std::string result_text;

 protected:
  void DoDataExchange(ui::DataExchange& dx) override;
  bool OnInitDialog() override;

 private:
  ui::Control result_ctrl_;
};

}  // namespace tolvarine
