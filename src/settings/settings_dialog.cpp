#include "settings/settings_dialog.h"

#include "settings/settings_help_dialog.h"
#include "settings/settings_ids.h"
#include "settings/settings_templates.h"

namespace tolvarine {
namespace {

bool Within(std::int32_t version, std::int32_t first, std::int32_t last) {
  return version >= first && version <= last;
}

}  // namespace

SettingsDialog::SettingsDialog(ui::DialogHost& host, std::int32_t device_version)
    : ui::Dialog(host, SettingsTemplate()), device_version_(device_version) {
  m_dtmf_command = 1;
  m_dtmf_th_index = 2;
  MapClicked(kEchoCancelCheck, [this] { OnEchoCancel(); });
  MapClicked(kDtmfToneCommandCheck, [this] { OnDtmfToneCommand(); });
  MapClicked(kSetToDefaultButton, [this] { OnSetToDefault(); });
  MapClicked(kHelpButton, [this] { OnHelp(); });
  MapClicked(kSettingsOkButton, [this] { OnOK(); });
  MapClicked(kSettingsCancelButton, [this] { OnCancel(); });
}

void SettingsDialog::DoDataExchange(ui::DataExchange& dx) {
  ui::Dialog::DoDataExchange(dx);
  ui::DdxControl(dx, kStrongRingingCheck, m_strong_ring_check);
  ui::DdxControl(dx, kReverseAfterCheck, m_reverse_dis_check);
  ui::DdxControl(dx, kDialtoneAfterCheck, m_dialtone_dis_check);
  ui::DdxControl(dx, kCallerIdCheck, m_callerid_check);
  ui::DdxControl(dx, kEchoCancelCheck, m_aec_check);
  ui::DdxControl(dx, kMediaAudioCheck, m_a2dp_check);
  ui::DdxControl(dx, kLedDebugCheck, m_led_display_check);
  ui::DdxControl(dx, kRobocallBlockCheck, m_call_screen_check);
  ui::DdxControl(dx, kRotaryFeatureCheck, m_hangup_reset_check);
  ui::DdxControl(dx, kDtmfToneCommandCheck, m_dtmf_command_check);
  ui::DdxControl(dx, kOffHookPowerList, m_offhook_pwr_list);
  ui::DdxControl(dx, kHookSpeedList, m_hook_speed_list);
  ui::DdxControl(dx, kDialPlanList, m_dial_plan_list);
  ui::DdxControl(dx, kMicVolumeList, m_mic_vol_list);
  ui::DdxControl(dx, kSpeakerVolumeList, m_spk_vol_list);
  ui::DdxControl(dx, kDtmfThresholdList, m_dtmf_th_list);
  ui::DdxControl(dx, kEchoDepthList, m_aec_list);
  ui::DdxControl(dx, kInputScalingList, m_dtmfis_op_list);
  ui::DdxControl(dx, kDtmfThresholdLabel, m_dtmf_th_label);
  ui::DdxControl(dx, kMicVolumeLabel, m_mic_vol_label);
  ui::DdxControl(dx, kSpeakerVolumeLabel, m_spk_vol_label);
  ui::DdxControl(dx, kEchoDepthLabel, m_aec_label);
  ui::DdxControl(dx, kInputScalingLabel, m_dtmfis_op_label);

  ui::DdxCheck(dx, kMediaAudioCheck, m_a2dp);
  ui::DdxCheck(dx, kEchoCancelCheck, m_aec);
  ui::DdxCheck(dx, kCallerIdCheck, m_callerid);
  ui::DdxCheck(dx, kDialtoneAfterCheck, m_dialtone_dis);
  ui::DdxCheck(dx, kReverseAfterCheck, m_reverse_dis);
  ui::DdxCheck(dx, kStrongRingingCheck, m_strong_ring);
  ui::DdxCheck(dx, kLedDebugCheck, m_led_display);
  ui::DdxCheck(dx, kRobocallBlockCheck, m_call_screen);
  ui::DdxCheck(dx, kRotaryFeatureCheck, m_hangup_reset);
  ui::DdxCheck(dx, kDtmfToneCommandCheck, m_dtmf_command);
  // The input scaling list takes no part in the exchange: opening and OK handle it themselves.
  ui::DdxListIndex(dx, kEchoDepthList, m_aec_index);
  ui::DdxListIndex(dx, kDtmfThresholdList, m_dtmf_th_index);
  ui::DdxListIndex(dx, kDialPlanList, m_dial_plan_index);
  ui::DdxListIndex(dx, kHookSpeedList, m_hook_speed_index);
  ui::DdxListIndex(dx, kOffHookPowerList, m_offhook_pwr_index);
  ui::DdxListIndex(dx, kMicVolumeList, m_mic_vol_index);
  ui::DdxListIndex(dx, kSpeakerVolumeList, m_spk_vol_index);
}

bool SettingsDialog::OnInitDialog() {
  if (!ui::Dialog::OnInitDialog()) {
    return false;
  }
  // A position outside its list leaves that list without selection.
  m_dial_plan_list.SetCurSel(m_dial_plan_index);
  m_offhook_pwr_list.SetCurSel(m_offhook_pwr_index);
  m_hook_speed_list.SetCurSel(m_hook_speed_index);
  m_mic_vol_list.SetCurSel(m_mic_vol_index);
  m_spk_vol_list.SetCurSel(m_spk_vol_index);
  m_dtmf_th_list.SetCurSel(m_dtmf_th_index);
  m_aec_list.SetCurSel(m_aec_index);
  m_dtmfis_op_list.SetCurSel(m_dtmfis_op_index);

  ApplyDtmfToneCommandRule();
  ApplyEchoCancelRule();
  ApplyFirmwareRestrictions();
  return true;
}

void SettingsDialog::ApplyDtmfToneCommandRule() {
  m_dtmf_command = m_dtmf_command_check.GetCheck();
  m_dtmf_th_list.Enable(m_dtmf_command == 1);
  m_dtmf_th_label.Enable(m_dtmf_command == 1);
}

void SettingsDialog::ApplyEchoCancelRule() {
  m_aec = m_aec_check.GetCheck();
  m_aec_list.Enable(m_aec == 1);
  m_aec_label.Enable(m_aec == 1);
}

// Only ever disables, and never touches a control's state: a disabled control keeps showing its member's
// value and hands it back on OK.
void SettingsDialog::ApplyFirmwareRestrictions() {
  const std::int32_t v = device_version_;
  if (Within(v, 0x600, 0x6FF) || Within(v, 0x800, 0x8FF)) {
    m_a2dp_check.Enable(false);
  }
  if (v < 0x621) {
    m_hangup_reset_check.Enable(false);
  }
  if (v < 0x601) {
    m_dtmfis_op_list.Enable(false);
    m_dtmfis_op_label.Enable(false);
  }
  if (v < 0x302) {
    m_dtmf_command_check.Enable(false);
    m_dtmf_th_list.Enable(false);
    m_dtmf_th_label.Enable(false);
    m_aec_list.Enable(false);
    m_aec_label.Enable(false);
  }
  if (v < 0x300) {
    m_call_screen_check.Enable(false);
  }
  if (v < 0x206) {
    m_mic_vol_list.Enable(false);
    m_spk_vol_list.Enable(false);
    m_mic_vol_label.Enable(false);
    m_spk_vol_label.Enable(false);
  }
}

// No firmware test: below 0x302 ticking Echo Cancel enables the echo depth that opening disabled.
void SettingsDialog::OnEchoCancel() {
  ApplyEchoCancelRule();
}

void SettingsDialog::OnDtmfToneCommand() {
  ApplyDtmfToneCommandRule();
}

// Sets the controls, disabled ones included; the members follow on OK, except the two the master rules set.
void SettingsDialog::OnSetToDefault() {
  m_a2dp_check.SetCheck(0);
  m_aec_check.SetCheck(1);
  m_callerid_check.SetCheck(1);
  m_dialtone_dis_check.SetCheck(0);
  m_reverse_dis_check.SetCheck(1);
  m_strong_ring_check.SetCheck(0);
  m_led_display_check.SetCheck(0);
  m_call_screen_check.SetCheck(0);
  m_hangup_reset_check.SetCheck(0);
  m_dtmf_command_check.SetCheck(1);
  m_dial_plan_list.SetCurSel(0);
  m_hook_speed_list.SetCurSel(3);
  m_offhook_pwr_list.SetCurSel(4);
  m_mic_vol_list.SetCurSel(2);
  m_spk_vol_list.SetCurSel(2);
  m_dtmf_th_list.SetCurSel(2);
  m_aec_list.SetCurSel(2);
  m_dtmfis_op_list.SetCurSel(0);
  ApplyDtmfToneCommandRule();
  ApplyEchoCancelRule();
}

void SettingsDialog::OnHelp() {
  SettingsHelpDialog help(Host());
  help.DoModal();
}

void SettingsDialog::StoreControls() {
  m_a2dp = m_a2dp_check.GetCheck();
  m_aec = m_aec_check.GetCheck();
  m_callerid = m_callerid_check.GetCheck();
  m_dialtone_dis = m_dialtone_dis_check.GetCheck();
  m_reverse_dis = m_reverse_dis_check.GetCheck();
  m_strong_ring = m_strong_ring_check.GetCheck();
  m_led_display = m_led_display_check.GetCheck();
  m_call_screen = m_call_screen_check.GetCheck();
  m_hangup_reset = m_hangup_reset_check.GetCheck();
  m_dtmf_command = m_dtmf_command_check.GetCheck();
  m_aec_index = m_aec_list.GetCurSel();
  m_dtmf_th_index = m_dtmf_th_list.GetCurSel();
  m_dial_plan_index = m_dial_plan_list.GetCurSel();
  m_hook_speed_index = m_hook_speed_list.GetCurSel();
  m_offhook_pwr_index = m_offhook_pwr_list.GetCurSel();
  m_mic_vol_index = m_mic_vol_list.GetCurSel();
  m_spk_vol_index = m_spk_vol_list.GetCurSel();
  m_dtmfis_op_index = m_dtmfis_op_list.GetCurSel();
}

void SettingsDialog::OnOK() {
  StoreControls();
  ui::Dialog::OnOK();
}

}  // namespace tolvarine
