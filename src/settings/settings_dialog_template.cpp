/*
 * Describes the settings dialog's layout as data: ids, texts, rectangles and list entries. The ids
 * are those SettingsDialog binds its controls and click handlers to, so a control added here has
 * no effect on the block until it is bound and stored there. List entries come from the parameter
 * fields, which keeps a row's number equal to the position held in the block. The controls are not
 * listed from top to bottom; their rectangles place them.
 */
#include <string>
#include <vector>

#include "settings/parameter_block.h"
#include "settings/settings_ids.h"
#include "settings/settings_templates.h"

namespace tolvarine {
namespace {

using ui::ControlKind;
using ui::ControlTemplate;
using ui::DialogRect;

// Copies the field's entries in position order into strings the template owns. The id must belong
// to a field, as the result of FindField is dereferenced directly; a flag's id would give an empty
// list.
std::vector<std::string> ItemsOf(ParameterId id) {
  const ParameterField* field = FindField(id);
  return {field->items.begin(), field->items.end()};
}

// Labels that the dialog enables and disables with their lists need an id of their own. The three
// with ui::kStaticId stand beside lists that no rule or firmware test disables.
ControlTemplate Label(int id, const char* text, DialogRect rect) {
  return {.id = id, .kind = ControlKind::StaticText, .text = text, .rect = rect};
}

// The text is part of the control, so a check box needs no separate label and greys out as a
// whole.
ControlTemplate CheckBox(int id, const char* text, DialogRect rect) {
  return {.id = id, .kind = ControlKind::CheckBox, .text = text, .rect = rect};
}

// Drop-downs with an edit field; the height is that of the opened list.
ControlTemplate List(int id, ParameterId shows, DialogRect rect) {
  // Rectangles are x, y, width and height. The microphone list at y 207 with height 59 reaches
  // down to 266 when opened, across the speaker list at 221, which is fine because that space is
  // used only while it is open.
  return {.id = id, .kind = ControlKind::DropDown, .rect = rect, .items = ItemsOf(shows)};
}

}  // namespace

// Builds the template on the first call and returns the same object afterwards, so the reference
// stays valid after the dialog using it is gone. Being const and shared, it holds nothing that
// depends on one box: the firmware's limits are applied to the controls when the dialog opens.
const ui::DialogTemplate& SettingsTemplate() {
  using enum ParameterId;
  static const ui::DialogTemplate kDialogTemplate{
      .id = kSettingsTemplate,
      .caption = "Set Tolvarine Parameters",
      .width = 158,
      .height = 304,
      // No window menu, so no close box: only OK, Cancel and Escape end it.
      .style = {.system_menu = false},
      .controls = {
          Label(kSpeakerVolumeLabel, "SPEAKER Volume Level", {9, 223, 96, 11}),
          Label(kMicVolumeLabel, "MIC Volume Level", {9, 209, 67, 10}),
          Label(ui::kStaticId, "Hook Detection Speed", {9, 195, 77, 11}),
          Label(ui::kStaticId, "Off-Hook Power", {9, 181, 56, 9}),
          Label(ui::kStaticId, "Dialing Plan", {9, 166, 46, 13}),
          {.id = kHelpButton, .kind = ControlKind::PushButton, .text = "Help", .rect = {103, 5, 50, 14}},
          {.id = kSetToDefaultButton,
           .kind = ControlKind::PushButton,
           .text = "Set to Default",
           .rect = {56, 259, 50, 14}},
          CheckBox(kLedDebugCheck, "LED debug display", {6, 95, 75, 10}),
          CheckBox(kStrongRingingCheck, "Strong Ringing Voltage", {6, 81, 89, 10}),
          CheckBox(kReverseAfterCheck, "Reverse Tip/Ring after disconnection", {6, 65, 126, 14}),
          CheckBox(kDialtoneAfterCheck, "Dialtone after disconnection", {6, 53, 104, 10}),
          CheckBox(kMediaAudioCheck, "Media Audio", {6, 40, 68, 10}),
          CheckBox(kEchoCancelCheck, "Echo Cancel", {6, 14, 80, 16}),
          CheckBox(kCallerIdCheck, "Caller ID", {6, 1, 70, 16}),
          List(kDialPlanList, DialPlan, {78, 165, 75, 48}),
          List(kOffHookPowerList, OffHookPower, {96, 179, 57, 74}),
          List(kHookSpeedList, HookCount, {106, 193, 47, 49}),
          List(kMicVolumeList, MicVolume, {125, 207, 28, 59}),
          List(kSpeakerVolumeList, SpeakerVolume, {125, 221, 28, 52}),
          CheckBox(kRobocallBlockCheck, "Robocall Block (not for iPhone)", {6, 107, 147, 13}),
          {.id = kSettingsOkButton, .kind = ControlKind::PushButton, .text = "OK", .rect = {6, 287, 50, 14}},
          // Cancel is the default button: Enter cancels unless another button has the focus.
          {.id = kSettingsCancelButton,
           .kind = ControlKind::DefaultPushButton,
           .text = "Cancel",
           .rect = {103, 287, 50, 14}},
          CheckBox(kDtmfToneCommandCheck, "DTMF Tone Command", {6, 133, 147, 13}),
          Label(kDtmfThresholdLabel, "DTMF Threshold", {18, 148, 59, 13}),
          List(kDtmfThresholdList, DtmfThreshold, {91, 147, 62, 48}),
          Label(kEchoDepthLabel, "Echo Depth Control", {22, 28, 80, 13}),
          List(kEchoDepthList, EchoDepth, {125, 26, 28, 52}),
          Label(kInputScalingLabel, "DTMF Input Scaling", {9, 237, 96, 11}),
          List(kInputScalingList, DtmfInputScaling, {106, 236, 47, 49}),
          CheckBox(kRotaryFeatureCheck, "Rotary Feature", {6, 120, 147, 13}),
      }};
  return kDialogTemplate;
}

}  // namespace tolvarine
