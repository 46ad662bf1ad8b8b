#pragma once

#include <cstdint>

#include "settings/parameter_block.h"
#include "ui/dialog.h"

namespace tolvarine {

// The settings dialog: the box's eighteen settings as ten check boxes and eight lists. The caller assigns
// Values(), runs it, and after kIdOk reads them back. Controls the box's firmware
// lacks are disabled but keep showing, and handing back, their members' values; Echo Cancel and DTMF Tone
// Command switch their lists on and off.
class SettingsDialog : public ui::Dialog {
 public:
  // `device_version` decides which controls the firmware allows.
  SettingsDialog(ui::DialogHost& host, std::int32_t device_version);

  // The values the dialog opens with and, after kIdOk, the edited ones.
  [[nodiscard]] ParameterBlock& Values() { return values_; }
  [[nodiscard]] const ParameterBlock& Values() const { return values_; }

 protected:
  void DoDataExchange(ui::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnEchoCancel();
  void OnDtmfToneCommand();
  void OnSetToDefault();
  void OnHelp();

  void ApplyDtmfToneCommandRule();
  void ApplyEchoCancelRule();
  void ApplyFirmwareRestrictions();
  void StoreControls();

  std::int32_t device_version_;
  ParameterBlock values_;

  ui::Control strong_ring_check_;
  ui::Control reverse_dis_check_;
  ui::Control dialtone_dis_check_;
  ui::Control callerid_check_;
  ui::Control aec_check_;
  ui::Control a2dp_check_;
  ui::Control led_display_check_;
  ui::Control call_screen_check_;
  ui::Control hangup_reset_check_;
  ui::Control dtmf_command_check_;

  ui::Control offhook_pwr_list_;
  ui::Control hook_speed_list_;
  ui::Control dial_plan_list_;
  ui::Control mic_vol_list_;
  ui::Control spk_vol_list_;
  ui::Control dtmf_th_list_;
  ui::Control aec_list_;
  ui::Control dtmfis_op_list_;

  // Only enabled and disabled.
  ui::Control dtmf_th_label_;
  ui::Control mic_vol_label_;
  ui::Control spk_vol_label_;
  ui::Control aec_label_;
  ui::Control dtmfis_op_label_;
};

}  // namespace tolvarine
