#include "settings/parameter_block.h"

namespace tolvarine {
namespace {

constexpr std::array<std::string_view, 5> kLevels{"0", "1", "2", "3", "4"};
constexpr std::array<std::string_view, 3> kDtmfThresholds{"Low", "Normal", "High"};
// The dialog lists "With timeout"; the log has always written the first plan as "With Timeout". Both are the
// texts owners know.
constexpr std::array<std::string_view, 3> kDialPlans{"With timeout", "Without Timeout", "# key only"};
constexpr std::string_view kDialPlanWithTimeoutLogged = "With Timeout";
constexpr std::array<std::string_view, 4> kHookSpeeds{"30 ms", "50 ms", "70 ms", "100 ms"};
constexpr std::array<std::string_view, 5> kOffHookPowers{"Low", "Medium", "High", "Strong", "Strongest"};
constexpr std::array<std::string_view, 4> kInputScalings{"Auto", "Low", "Medium", "High"};

using P = ParameterBlock;
using enum ParameterId;

// In the block's order. The read failure lines' spellings ("paramter", "Disconect", "Feather", "Voulne") are
// deliberate: they are kept as the box's owners know them.
constexpr std::array<ParameterField, 18> kFields{{
    {.cli_name = "a2dp",
     .member = &P::a2dp,
     .id = MediaAudio,
     .kind = FieldKind::Flag,
     .read_step = 6,
     .read_failure_line = " Can't get Media Audio paramter !!!"},
    {.cli_name = "aec",
     .member = &P::aec,
     .id = EchoCancel,
     .kind = FieldKind::Flag,
     .read_step = 2,
     .read_failure_line = " Can't get Echo Cancel paramter !!!",
     .write_step = 1,
     .write_line = " Set Echo Cancel to "},
    {.cli_name = "callerid",
     .member = &P::callerid,
     .id = CallerId,
     .kind = FieldKind::Flag,
     .read_step = 0,
     .read_failure_line = " Can't get CID paramter !!!",
     .write_step = 0,
     .write_line = " Set Caller ID to "},
    {.cli_name = "dialtone_dis",
     .member = &P::dialtone_dis,
     .id = DialtoneAfterDisconnect,
     .kind = FieldKind::Flag,
     .read_step = 3,
     .read_failure_line = " Can't get Disconect with dialtone paramter !!!",
     .write_step = 3,
     .write_line = " Set Dialtone after to "},
    {.cli_name = "reverse_dis",
     .member = &P::reverse_dis,
     .id = ReverseAfterDisconnect,
     .kind = FieldKind::Flag,
     .read_step = 4,
     .read_failure_line = " Can't get Reverse after disconnect paramter !!!",
     .write_step = 4,
     .write_line = " Set Reverse TIP/RING to "},
    {.cli_name = "strong_ring",
     .member = &P::strong_ring,
     .id = StrongRinging,
     .kind = FieldKind::Flag,
     .read_step = 1,
     .read_failure_line = " Can't get Ringing Strength paramter !!!",
     .write_step = 5,
     .write_line = " Set Strong Ringing Voltage to "},
    {.cli_name = "led_display",
     .member = &P::led_display,
     .id = LedDebug,
     .kind = FieldKind::Flag,
     .read_step = 5,
     .read_failure_line = " Can't get LED Debug paramter !!!",
     .write_step = 6,
     .write_line = " Set LED Debug Display to "},
    {.cli_name = "call_screen",
     .member = &P::call_screen,
     .id = RobocallBlock,
     .kind = FieldKind::Flag,
     .read_since = 0x300,
     .write_since = 0x300,
     .read_step = 10,
     .read_failure_line = " Can't get Robocall Block paramter !!!",
     .write_step = 7,
     .write_line = " Set RoboCall Block to "},
    {.cli_name = "hangup_reset",
     .member = &P::hangup_reset,
     .id = RotaryFeature,
     .kind = FieldKind::Flag,
     .read_since = 0x621,
     .write_since = 0x621,
     .read_step = 11,
     .read_failure_line = " Can't get Rotary Feather paramter !!!",
     .write_step = 8,
     .write_line = " Set Rotary Feature to "},
    // The box takes the command from 0x301 but reports it only from 0x302.
    {.cli_name = "dtmf_command",
     .member = &P::dtmf_command,
     .id = DtmfToneCommand,
     .kind = FieldKind::Flag,
     .read_since = 0x302,
     .write_since = 0x301,
     .read_step = 7,
     .read_failure_line = " Can't get DTMF Tone Command !!!",
     .write_step = 9,
     .write_line = " Set DTMF Tone Command to "},
    {.cli_name = "aec_index",
     .member = &P::aec_index,
     .id = EchoDepth,
     .kind = FieldKind::Index,
     .items = kLevels,
     .read_since = 0x302,
     .unread_value = 2,
     .read_step = 9,
     .read_failure_line = " Can't get AEC Depth Index !!!",
     .write_step = 2,
     .write_line = " Set Echo Cancel Depth Index to ",
     .logged_as = LoggedValue::Decimal},
    {.cli_name = "dtmf_th_index",
     .member = &P::dtmf_th_index,
     .id = DtmfThreshold,
     .kind = FieldKind::Index,
     .items = kDtmfThresholds,
     .read_since = 0x302,
     .read_step = 8,
     .read_failure_line = " Can't get DTMF threshold !!!",
     .write_step = 10,
     .write_line = " Set DTMF Threshold to ",
     .logged_as = LoggedValue::ItemText},
    {.cli_name = "dial_plan_index",
     .member = &P::dial_plan_index,
     .id = DialPlan,
     .kind = FieldKind::Index,
     .items = kDialPlans,
     .read_step = 14,
     .read_failure_line = " Can't get Dial Plan paramter !!!",
     .write_step = 11,
     .write_line = " Set Dial Plan to ",
     .logged_as = LoggedValue::ItemText},
    {.cli_name = "hook_speed_index",
     .member = &P::hook_speed_index,
     .id = HookCount,
     .kind = FieldKind::Index,
     .items = kHookSpeeds,
     .read_step = 12,
     .read_failure_line = " Can't get Hook Count paramter !!!",
     .write_step = 13,
     .write_line = " Set Hook Detection Speed to ",
     .logged_as = LoggedValue::ItemText},
    {.cli_name = "offhook_pwr_index",
     .member = &P::offhook_pwr_index,
     .id = OffHookPower,
     .kind = FieldKind::Index,
     .items = kOffHookPowers,
     .read_step = 13,
     .read_failure_line = " Can't get Off-hook Power paramter !!!",
     .write_step = 12,
     .write_line = " Set Off-Hook Power to ",
     .logged_as = LoggedValue::ItemText},
    {.cli_name = "mic_vol_index",
     .member = &P::mic_vol_index,
     .id = MicVolume,
     .kind = FieldKind::Index,
     .items = kLevels,
     .read_since = 0x206,
     .unread_value = 2,
     .write_since = 0x206,
     .read_step = 15,
     .read_failure_line = " Can't get MIC Volume paramter !!!",
     .write_step = 14,
     .write_line = " Set MIC Volume level to ",
     .logged_as = LoggedValue::ItemText},
    {.cli_name = "spk_vol_index",
     .member = &P::spk_vol_index,
     .id = SpeakerVolume,
     .kind = FieldKind::Index,
     .items = kLevels,
     .read_since = 0x206,
     .unread_value = 2,
     .write_since = 0x206,
     .read_step = 16,
     .read_failure_line = " Can't get Speaker Voulne paramter !!!",
     .write_step = 15,
     .write_line = " Set SPEAKER Volume level to ",
     .logged_as = LoggedValue::ItemText},
    {.cli_name = "dtmfis_op_index",
     .member = &P::dtmfis_op_index,
     .id = DtmfInputScaling,
     .kind = FieldKind::Index,
     .items = kInputScalings,
     .read_since = 0x601,
     .write_since = 0x600,
     .read_step = 17,
     .read_failure_line = " Can't get DTMF Input Scaling paramter !!!",
     .write_step = 16,
     .write_line = " Set DTMF Input Scaling to ",
     .logged_as = LoggedValue::ItemText},
}};

// The hook detection speed is read as the box's count of 10 ms steps.
std::int32_t HookSpeedPosition(std::int32_t count) {
  switch (count) {
    case 3:
      return 0;
    case 5:
      return 1;
    case 7:
      return 2;
    case 10:
      return 3;
    default:
      return 2;
  }
}

// The off-hook power is read as the level the box drives, strongest lowest.
std::int32_t OffHookPowerPosition(std::int32_t level) {
  switch (level) {
    case 225:
      return 0;
    case 190:
      return 1;
    case 150:
      return 2;
    case 95:
      return 3;
    case 80:
      return 4;
    default:
      return 1;
  }
}

// ... and written as a code of its own, by position.
constexpr std::array<std::uint8_t, 5> kOffHookPowerCodes{2, 1, 0, 3, 4};

std::int32_t WithinOr(std::int32_t value, std::int32_t last, std::int32_t otherwise) {
  return value >= 0 && value <= last ? value : otherwise;
}

}  // namespace

std::span<const ParameterField, 18> ParameterFields() {
  return kFields;
}

const ParameterField* FindField(ParameterId id) {
  for (const ParameterField& field : kFields) {
    if (field.id == id) {
      return &field;
    }
  }
  return nullptr;
}

const ParameterField* FindField(std::string_view name) {
  for (const ParameterField& field : kFields) {
    if (field.cli_name == name) {
      return &field;
    }
  }
  return nullptr;
}

std::int32_t FieldFromDevice(ParameterId id, std::int32_t device_value) {
  switch (id) {
    case HookCount:
      return HookSpeedPosition(device_value);
    case OffHookPower:
      return OffHookPowerPosition(device_value);
    case DialPlan:
    case DtmfThreshold:
      return WithinOr(device_value, 2, 0);
    case EchoDepth:
      return WithinOr(device_value, 4, 2);
    // Only the upper bound is checked: a negative value passes and shows as no selection.
    case MicVolume:
    case SpeakerVolume:
      return device_value <= 4 ? device_value : 2;
    case DtmfInputScaling:
      return device_value <= 3 ? device_value : 0;
    default:
      return device_value != 0 ? 1 : 0;
  }
}

std::string_view LoggedItemText(ParameterId id, std::int32_t position) {
  const ParameterField* field = FindField(id);
  if (field == nullptr || field->items.empty()) {
    return {};
  }
  const auto last = static_cast<std::int32_t>(field->items.size()) - 1;
  if (position < 0 || position > last) {
    switch (id) {
      case OffHookPower:
        return {};
      case DtmfInputScaling:
        position = 0;
        break;
      default:
        position = last;
        break;
    }
  }
  if (id == DialPlan && position == 0) {
    return kDialPlanWithTimeoutLogged;
  }
  return field->items[static_cast<std::size_t>(position)];
}

std::optional<std::uint8_t> DeviceByteFor(ParameterId id, std::int32_t field_value) {
  const ParameterField* field = FindField(id);
  if (field == nullptr) {
    return std::nullopt;
  }
  if (field->kind == FieldKind::Flag) {
    return field_value != 0 ? 1 : 0;
  }
  if (field_value < 0 || static_cast<std::size_t>(field_value) >= field->items.size()) {
    return std::nullopt;
  }
  if (id == OffHookPower) {
    return kOffHookPowerCodes[static_cast<std::size_t>(field_value)];
  }
  return static_cast<std::uint8_t>(field_value);
}

}  // namespace tolvarine
