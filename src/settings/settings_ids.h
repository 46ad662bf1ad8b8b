#pragma once

namespace tolvarine {

// The settings dialog and its help page.
inline constexpr int kSettingsTemplate = 130;
inline constexpr int kSettingsHelpTemplate = 133;

// The settings dialog's controls.
inline constexpr int kEchoCancelCheck = 1030;
inline constexpr int kMediaAudioCheck = 1031;
inline constexpr int kDialtoneAfterCheck = 1032;
inline constexpr int kReverseAfterCheck = 1033;
inline constexpr int kStrongRingingCheck = 1034;
inline constexpr int kLedDebugCheck = 1035;
inline constexpr int kRobocallBlockCheck = 1036;
inline constexpr int kDtmfToneCommandCheck = 1037;
inline constexpr int kRotaryFeatureCheck = 1038;
inline constexpr int kSetToDefaultButton = 1040;
inline constexpr int kCallerIdCheck = 1044;
inline constexpr int kHelpButton = 1045;
inline constexpr int kDialPlanList = 1051;
inline constexpr int kOffHookPowerList = 1052;
inline constexpr int kHookSpeedList = 1053;
inline constexpr int kMicVolumeList = 1054;
inline constexpr int kDtmfThresholdList = 1055;
inline constexpr int kSpeakerVolumeList = 1056;
inline constexpr int kEchoDepthList = 1057;
inline constexpr int kInputScalingList = 1058;
// The settings dialog's own OK and Cancel, which are not the standard ids.
inline constexpr int kSettingsOkButton = 1062;
inline constexpr int kSettingsCancelButton = 1063;
inline constexpr int kDtmfThresholdLabel = 1064;
inline constexpr int kSpeakerVolumeLabel = 1065;
inline constexpr int kMicVolumeLabel = 1066;
inline constexpr int kEchoDepthLabel = 1067;
inline constexpr int kInputScalingLabel = 1068;

// The help page's text.
inline constexpr int kHelpTextList = 1036;

}  // namespace tolvarine
