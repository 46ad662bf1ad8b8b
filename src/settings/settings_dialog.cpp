/*
 * Carries one ParameterBlock through a modal edit. The caller fills values_ before running the
 * dialog; opening shows the block in the controls, then the two master check boxes and the
 * firmware version decide which controls are enabled. While the dialog is open the edits live in
 * the controls, apart from the two master flags, which the click handlers copy at once. OK reads
 * the controls back into values_. Nothing here talks to the box: OnSetting compares the block with
 * what it read and writes the differences.
 */
#include "settings/settings_dialog.h"

#include "settings/settings_help_dialog.h"
#include "settings/settings_ids.h"
#include "settings/settings_templates.h"

namespace tolvarine {
namespace {

// Both ends count: with 0x600 and 0x6FF, version 0x6FF is inside and 0x700 is not.
bool Within(std::int32_t version, std::int32_t first, std::int32_t last) {
  return version >= first && version <= last;
}

}  // namespace

SettingsDialog::SettingsDialog(ui::DialogHost& host, std::int32_t device_version)
    : ui::Dialog(host, SettingsTemplate()), device_version_(device_version) {
  // These two starting values match Set to Default and last until the caller assigns Values(),
  // which replaces the whole block.
  values_.dtmf_command = 1;
  values_.dtmf_th_index = 2;
  // The handlers capture this, so they are valid only while the dialog object stays alive at the
  // same address.
  MapClicked(kEchoCancelCheck, [this] { OnEchoCancel(); });
  MapClicked(kDtmfToneCommandCheck, [this] { OnDtmfToneCommand(); });
  MapClicked(kSetToDefaultButton, [this] { OnSetToDefault(); });
  MapClicked(kHelpButton, [this] { OnHelp(); });
  MapClicked(kSettingsOkButton, [this] { OnOK(); });
  MapClicked(kSettingsCancelButton, [this] { OnCancel(); });
}

void SettingsDialog::DoDataExchange(ui::DataExchange& dx) {
  ui::Dialog::DoDataExchange(dx);
  // The rules, the defaults and StoreControls reach the controls through these members, so each
  // one has to be bound to its id here before they run.
  ui::DdxControl(dx, kStrongRingingCheck, strong_ring_check_);
  ui::DdxControl(dx, kReverseAfterCheck, reverse_dis_check_);
  ui::DdxControl(dx, kDialtoneAfterCheck, dialtone_dis_check_);
  ui::DdxControl(dx, kCallerIdCheck, callerid_check_);
  ui::DdxControl(dx, kEchoCancelCheck, aec_check_);
  ui::DdxControl(dx, kMediaAudioCheck, a2dp_check_);
  ui::DdxControl(dx, kLedDebugCheck, led_display_check_);
  ui::DdxControl(dx, kRobocallBlockCheck, call_screen_check_);
  ui::DdxControl(dx, kRotaryFeatureCheck, hangup_reset_check_);
  ui::DdxControl(dx, kDtmfToneCommandCheck, dtmf_command_check_);
  ui::DdxControl(dx, kOffHookPowerList, offhook_pwr_list_);
  ui::DdxControl(dx, kHookSpeedList, hook_speed_list_);
  ui::DdxControl(dx, kDialPlanList, dial_plan_list_);
  ui::DdxControl(dx, kMicVolumeList, mic_vol_list_);
  ui::DdxControl(dx, kSpeakerVolumeList, spk_vol_list_);
  ui::DdxControl(dx, kDtmfThresholdList, dtmf_th_list_);
  ui::DdxControl(dx, kEchoDepthList, aec_list_);
  ui::DdxControl(dx, kInputScalingList, dtmfis_op_list_);
  ui::DdxControl(dx, kDtmfThresholdLabel, dtmf_th_label_);
  ui::DdxControl(dx, kMicVolumeLabel, mic_vol_label_);
  ui::DdxControl(dx, kSpeakerVolumeLabel, spk_vol_label_);
  ui::DdxControl(dx, kEchoDepthLabel, aec_label_);
  ui::DdxControl(dx, kInputScalingLabel, dtmfis_op_label_);

  ui::DdxCheck(dx, kMediaAudioCheck, values_.a2dp);
  ui::DdxCheck(dx, kEchoCancelCheck, values_.aec);
  ui::DdxCheck(dx, kCallerIdCheck, values_.callerid);
  ui::DdxCheck(dx, kDialtoneAfterCheck, values_.dialtone_dis);
  ui::DdxCheck(dx, kReverseAfterCheck, values_.reverse_dis);
  ui::DdxCheck(dx, kStrongRingingCheck, values_.strong_ring);
  ui::DdxCheck(dx, kLedDebugCheck, values_.led_display);
  ui::DdxCheck(dx, kRobocallBlockCheck, values_.call_screen);
  ui::DdxCheck(dx, kRotaryFeatureCheck, values_.hangup_reset);
  ui::DdxCheck(dx, kDtmfToneCommandCheck, values_.dtmf_command);
  // The input scaling list takes no part in the exchange: opening and OK handle it themselves.
  ui::DdxListIndex(dx, kEchoDepthList, values_.aec_index);
  ui::DdxListIndex(dx, kDtmfThresholdList, values_.dtmf_th_index);
  ui::DdxListIndex(dx, kDialPlanList, values_.dial_plan_index);
  ui::DdxListIndex(dx, kHookSpeedList, values_.hook_speed_index);
  ui::DdxListIndex(dx, kOffHookPowerList, values_.offhook_pwr_index);
  ui::DdxListIndex(dx, kMicVolumeList, values_.mic_vol_index);
  ui::DdxListIndex(dx, kSpeakerVolumeList, values_.spk_vol_index);
}

// Gives up before touching a control when the base fails. The order at the end matters: the two
// rules read the check boxes, so these must show the loaded values by then, and the firmware
// restrictions come last because the rules also enable controls. On 0x301 with DTMF Tone Command
// ticked, the rule enables the threshold list and the restrictions then disable it again.
bool SettingsDialog::OnInitDialog() {
  if (!ui::Dialog::OnInitDialog()) {
    return false;
  }
  // A position outside its list leaves that list without selection.
  dial_plan_list_.SetCurSel(values_.dial_plan_index);
  offhook_pwr_list_.SetCurSel(values_.offhook_pwr_index);
  hook_speed_list_.SetCurSel(values_.hook_speed_index);
  mic_vol_list_.SetCurSel(values_.mic_vol_index);
  spk_vol_list_.SetCurSel(values_.spk_vol_index);
  dtmf_th_list_.SetCurSel(values_.dtmf_th_index);
  aec_list_.SetCurSel(values_.aec_index);
  dtmfis_op_list_.SetCurSel(values_.dtmfis_op_index);

  ApplyDtmfToneCommandRule();
  ApplyEchoCancelRule();
  ApplyFirmwareRestrictions();
  return true;
}

// Takes the flag from the check box, not from the member, so a click reaches values_ before OK.
// Disabling the list leaves its selection alone, so unticking the box does not change the
// threshold position that OK stores.
void SettingsDialog::ApplyDtmfToneCommandRule() {
  values_.dtmf_command = dtmf_command_check_.GetCheck();
  dtmf_th_list_.Enable(values_.dtmf_command == 1);
  dtmf_th_label_.Enable(values_.dtmf_command == 1);
}

// The same rule for the echo depth list and its label, with Echo Cancel as the master.
void SettingsDialog::ApplyEchoCancelRule() {
  values_.aec = aec_check_.GetCheck();
  aec_list_.Enable(values_.aec == 1);
  aec_label_.Enable(values_.aec == 1);
}

// Only ever disables, and never touches a control's state: a disabled control keeps showing its member's
// value and hands it back on OK.
void SettingsDialog::ApplyFirmwareRestrictions() {
  // The tests below are independent and add up. Version 0x610 loses Media Audio and Rotary Feature
  // but keeps input scaling; 0x2FF loses everything handled below except Media Audio and the two
  // volume lists.
  const std::int32_t v = device_version_;
  if (Within(v, 0x600, 0x6FF) || Within(v, 0x800, 0x8FF)) {
    a2dp_check_.Enable(false);
  }
  if (v < 0x621) {
    hangup_reset_check_.Enable(false);
  }
  if (v < 0x601) {
    dtmfis_op_list_.Enable(false);
    dtmfis_op_label_.Enable(false);
  }
  if (v < 0x302) {
    dtmf_command_check_.Enable(false);
    dtmf_th_list_.Enable(false);
    dtmf_th_label_.Enable(false);
    aec_list_.Enable(false);
    aec_label_.Enable(false);
  }
  if (v < 0x300) {
    call_screen_check_.Enable(false);
  }
  if (v < 0x206) {
    mic_vol_list_.Enable(false);
    spk_vol_list_.Enable(false);
    mic_vol_label_.Enable(false);
    spk_vol_label_.Enable(false);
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
  // Changes the dialog alone: the box receives nothing until OK, and then just the settings that
  // differ from those read. Cancel drops the defaults.
  a2dp_check_.SetCheck(0);
  aec_check_.SetCheck(1);
  callerid_check_.SetCheck(1);
  dialtone_dis_check_.SetCheck(0);
  reverse_dis_check_.SetCheck(1);
  strong_ring_check_.SetCheck(0);
  led_display_check_.SetCheck(0);
  call_screen_check_.SetCheck(0);
  hangup_reset_check_.SetCheck(0);
  dtmf_command_check_.SetCheck(1);
  dial_plan_list_.SetCurSel(0);
  hook_speed_list_.SetCurSel(3);
  // Positions, not device codes: position 4 is Strongest, which DeviceByteFor sends as 4, while
  // position 0, Low, would go out as 2.
  offhook_pwr_list_.SetCurSel(4);
  mic_vol_list_.SetCurSel(2);
  spk_vol_list_.SetCurSel(2);
  dtmf_th_list_.SetCurSel(2);
  aec_list_.SetCurSel(2);
  dtmfis_op_list_.SetCurSel(0);
  // Run after the two boxes are ticked, since the rules read them: both find 1 and enable their
  // lists.
  ApplyDtmfToneCommandRule();
  ApplyEchoCancelRule();
}

// Runs as a second modal dialog on the same host; the edits made so far stay in the controls.
void SettingsDialog::OnHelp() {
  SettingsHelpDialog help(Host());
  help.DoModal();
}

// Reads all eighteen controls, disabled ones included, so a setting the firmware lacks comes back
// as it was shown. A list without selection stores -1, which can differ from the loaded value: a
// microphone volume of -3 opens without selection and returns as -1. WriteChanges sees a
// difference, but DeviceByteFor has no byte for -1, so nothing is written.
void SettingsDialog::StoreControls() {
  values_.a2dp = a2dp_check_.GetCheck();
  values_.aec = aec_check_.GetCheck();
  values_.callerid = callerid_check_.GetCheck();
  values_.dialtone_dis = dialtone_dis_check_.GetCheck();
  values_.reverse_dis = reverse_dis_check_.GetCheck();
  values_.strong_ring = strong_ring_check_.GetCheck();
  values_.led_display = led_display_check_.GetCheck();
  values_.call_screen = call_screen_check_.GetCheck();
  values_.hangup_reset = hangup_reset_check_.GetCheck();
  values_.dtmf_command = dtmf_command_check_.GetCheck();
  values_.aec_index = aec_list_.GetCurSel();
  values_.dtmf_th_index = dtmf_th_list_.GetCurSel();
  values_.dial_plan_index = dial_plan_list_.GetCurSel();
  values_.hook_speed_index = hook_speed_list_.GetCurSel();
  values_.offhook_pwr_index = offhook_pwr_list_.GetCurSel();
  values_.mic_vol_index = mic_vol_list_.GetCurSel();
  values_.spk_vol_index = spk_vol_list_.GetCurSel();
  values_.dtmfis_op_index = dtmfis_op_list_.GetCurSel();
}

// Stores before the base handler ends the dialog, so Values() holds the edits when DoModal
// returns. This is also where the input scaling, left out of the exchange, gets back into the
// block.
void SettingsDialog::OnOK() {
  StoreControls();
  ui::Dialog::OnOK();
}

}  // namespace tolvarine
