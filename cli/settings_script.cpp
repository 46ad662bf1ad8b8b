#include "cli/settings_script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <string_view>

#include "settings/settings_ids.h"
#include "ui/dialog_window.h"
#include "ui/headless_dialog.h"

namespace tolvarine {
namespace {

using enum ParameterId;

struct SettingControl {
  ParameterId id;
  int control;
  const char* label;
};

// Where the dialog shows each setting, and the text next to it.
constexpr std::array<SettingControl, 18> kControls{{
    {MediaAudio, kMediaAudioCheck, "Media Audio"},
    {EchoCancel, kEchoCancelCheck, "Echo Cancel"},
    {CallerId, kCallerIdCheck, "Caller ID"},
    {DialtoneAfterDisconnect, kDialtoneAfterCheck, "Dialtone after disconnection"},
    {ReverseAfterDisconnect, kReverseAfterCheck, "Reverse Tip/Ring after disconnection"},
    {StrongRinging, kStrongRingingCheck, "Strong Ringing Voltage"},
    {LedDebug, kLedDebugCheck, "LED debug display"},
    {RobocallBlock, kRobocallBlockCheck, "Robocall Block (not for iPhone)"},
    {RotaryFeature, kRotaryFeatureCheck, "Rotary Feature"},
    {DtmfToneCommand, kDtmfToneCommandCheck, "DTMF Tone Command"},
    {EchoDepth, kEchoDepthList, "Echo Depth Control"},
    {DtmfThreshold, kDtmfThresholdList, "DTMF Threshold"},
    {DialPlan, kDialPlanList, "Dialing Plan"},
    {HookCount, kHookSpeedList, "Hook Detection Speed"},
    {OffHookPower, kOffHookPowerList, "Off-Hook Power"},
    {MicVolume, kMicVolumeList, "MIC Volume Level"},
    {SpeakerVolume, kSpeakerVolumeList, "SPEAKER Volume Level"},
    {DtmfInputScaling, kInputScalingList, "DTMF Input Scaling"},
}};

const SettingControl& ControlOf(ParameterId id) {
  return *std::ranges::find_if(kControls, [id](const SettingControl& c) { return c.id == id; });
}

bool SameText(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

std::optional<std::int32_t> Number(std::string_view text) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

std::string FieldNames() {
  std::string names;
  for (const ParameterField& field : ParameterFields()) {
    names += (names.empty() ? "" : ", ") + std::string(field.cli_name);
  }
  return names;
}

std::string Choices(const ParameterField& field) {
  if (field.kind == FieldKind::Flag) {
    return "0 or 1";
  }
  std::string choices;
  for (std::size_t i = 0; i < field.items.size(); ++i) {
    choices += (i == 0 ? "" : ", ") + std::to_string(i) + " (" + std::string(field.items[i]) + ")";
  }
  return choices;
}

// The value the dialog's member can hold for this text, if any.
std::optional<std::int32_t> ValueFor(const ParameterField& field, std::string_view text) {
  if (field.kind == FieldKind::Flag) {
    const std::optional<std::int32_t> number = Number(text);
    return number && (*number == 0 || *number == 1) ? number : std::nullopt;
  }
  const auto count = static_cast<std::int32_t>(field.items.size());
  if (const std::optional<std::int32_t> number = Number(text)) {
    return *number >= 0 && *number < count ? number : std::nullopt;
  }
  for (std::int32_t i = 0; i < count; ++i) {
    if (SameText(field.items[static_cast<std::size_t>(i)], text)) {
      return i;
    }
  }
  return std::nullopt;
}

}  // namespace

SettingChangeParse ParseSettingChange(std::string_view name, std::string_view text) {
  const ParameterField* field = FindField(name);
  if (field == nullptr || name.starts_with("m_")) {
    return {.error = "unknown setting '" + std::string(name) + "'; the settings are " + FieldNames()};
  }
  const std::optional<std::int32_t> value = ValueFor(*field, text);
  if (!value) {
    // Appended piece by piece: prepending to a temporary string makes GCC 12 at -O3 see an overlapping
    // copy that cannot happen (-Wrestrict).
    std::string error = "'";
    error.append(text)
        .append("' is no value for ")
        .append(name)
        .append("; it takes ")
        .append(Choices(*field));
    return {.error = std::move(error)};
  }
  return {.change = SettingChange{.field = field, .value = *value}};
}

SettingsRequestParse ParseSettingsRequest(std::span<const std::string> assignments, bool defaults) {
  SettingsRequest request{.defaults = defaults};
  for (const std::string& assignment : assignments) {
    const std::size_t equals = assignment.find('=');
    if (equals == std::string::npos) {
      return {.error = "'" + assignment + "' is not FIELD=VALUE"};
    }
    SettingChangeParse parsed = ParseSettingChange(std::string_view(assignment).substr(0, equals),
                                                   std::string_view(assignment).substr(equals + 1));
    if (!parsed.change) {
      return {.error = std::move(parsed.error)};
    }
    request.changes.push_back(*parsed.change);
  }
  return {.request = std::move(request)};
}

std::vector<SettingRow> ReadSettingRows(const ui::DialogWindow& dialog) {
  std::vector<SettingRow> rows;
  for (const ParameterField& field : ParameterFields()) {
    const SettingControl& control = ControlOf(field.id);
    SettingRow row{.field = &field, .enabled = dialog.IsEnabled(control.control)};
    if (field.kind == FieldKind::Flag) {
      row.value = dialog.Check(control.control);
      row.shown = std::string(row.value != 0 ? "[x] " : "[ ] ") + control.label;
    } else {
      row.value = dialog.CurSel(control.control);
      row.shown =
          std::string(control.label) + ": " +
          (row.value >= 0 ? dialog.ItemText(control.control, row.value) : std::string("(no selection)"));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<std::string> DescribeSettings(const ui::DialogWindow& dialog) {
  std::vector<std::string> lines;
  for (const SettingRow& row : ReadSettingRows(dialog)) {
    std::array<char, 32> head{};
    std::snprintf(head.data(), head.size(), "%-18s %3d  ", std::string(row.field->cli_name).c_str(),
                  row.value);
    lines.push_back(head.data() + row.shown + (row.enabled ? "" : " (disabled)"));
  }
  return lines;
}

bool SettingsScript::Apply(ui::HeadlessDialog& dialog, const SettingChange& change) {
  const ParameterField& field = *change.field;
  const int id = ControlOf(field.id).control;
  const bool is_flag = field.kind == FieldKind::Flag;
  if ((is_flag ? dialog.Check(id) : dialog.CurSel(id)) == change.value) {
    return true;
  }
  if (change.left_when_disabled && !dialog.IsEnabled(id)) {
    notes_.push_back(std::string(field.cli_name) +
                     " left as it is: the dialog keeps it disabled on this firmware");
    return true;
  }
  if (is_flag ? dialog.Click(id) : dialog.Pick(id, change.value)) {
    return true;
  }
  error_ = std::string(field.cli_name) + " cannot be changed: the dialog keeps it disabled on this firmware";
  return false;
}

void SettingsScript::operator()(ui::HeadlessDialog& dialog) {
  for (const std::string& line : DescribeSettings(dialog)) {
    print_(line);
  }
  if (shown_ && !shown_(ReadSettingRows(dialog), error_)) {
    static_cast<void>(dialog.Click(kSettingsCancelButton));
    return;
  }
  if (request_.defaults) {
    static_cast<void>(dialog.Click(kSetToDefaultButton));
  }
  // Ticking Echo Cancel or DTMF Tone Command enables the list it governs, and unticking disables it: boxes
  // being ticked come first, then the lists, then boxes being unticked, so every list is changed while its
  // control takes changes.
  enum class Phase { Ticking, Lists, Unticking };
  const auto phase_of = [](const SettingChange& change) {
    if (change.field->kind != FieldKind::Flag) {
      return Phase::Lists;
    }
    return change.value != 0 ? Phase::Ticking : Phase::Unticking;
  };
  bool applied = true;
  for (const Phase phase : {Phase::Ticking, Phase::Lists, Phase::Unticking}) {
    for (const SettingChange& change : request_.changes) {
      if (applied && phase_of(change) == phase) {
        applied = Apply(dialog, change);
      }
    }
  }
  static_cast<void>(
      dialog.Click(applied && request_.EndsWithOk() ? kSettingsOkButton : kSettingsCancelButton));
}

}  // namespace tolvarine
