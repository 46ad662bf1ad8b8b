#pragma once

#include <cstdint>

#include "settings/parameter_block.h"
#include "ui/dialog.h"

namespace tolvarine {

// The settings dialog: the box's eighteen settings as ten check boxes and eight lists. The caller assigns the
// value members (the ParameterBlock's), runs it, and after IDOK reads them back. Controls the box's firmware
// lacks are disabled but keep showing, and handing back, their members' values; Echo Cancel and DTMF Tone
// Command switch their lists on and off.
class SettingsDialog : public ui::Dialog, public ParameterBlock {
 public:
  // `device_version` decides which controls the firmware allows.
  SettingsDialog(ui::DialogHost& host, std::int32_t device_version);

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

  ui::Control m_strong_ring_check;
  ui::Control m_reverse_dis_check;
  ui::Control m_dialtone_dis_check;
  ui::Control m_callerid_check;
  ui::Control m_aec_check;
  ui::Control m_a2dp_check;
  ui::Control m_led_display_check;
  ui::Control m_call_screen_check;
  ui::Control m_hangup_reset_check;
  ui::Control m_dtmf_command_check;

  ui::Control m_offhook_pwr_list;
  ui::Control m_hook_speed_list;
  ui::Control m_dial_plan_list;
  ui::Control m_mic_vol_list;
  ui::Control m_spk_vol_list;
  ui::Control m_dtmf_th_list;
  ui::Control m_aec_list;
  ui::Control m_dtmfis_op_list;

  // Only enabled and disabled.
  ui::Control m_dtmf_th_label;
  ui::Control m_mic_vol_label;
  ui::Control m_spk_vol_label;
  ui::Control m_aec_label;
  ui::Control m_dtmfis_op_label;
};

}  // namespace tolvarine
