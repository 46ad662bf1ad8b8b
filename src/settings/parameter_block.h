#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "settings/parameter_id.h"

namespace tolvarine {

// The box's eighteen user settings in the form the settings dialog shows them: a flag is 0 or 1 (a check
// box), an index the 0-based position in the setting's drop-down list (-1 when the list shows no selection).
// The command line names the settings as the members are named here.
struct ParameterBlock {
  std::int32_t a2dp = 0;
  std::int32_t aec = 0;
  std::int32_t callerid = 0;
  std::int32_t dialtone_dis = 0;
  std::int32_t reverse_dis = 0;
  std::int32_t strong_ring = 0;
  std::int32_t led_display = 0;
  std::int32_t call_screen = 0;
  std::int32_t hangup_reset = 0;
  std::int32_t dtmf_command = 0;
  std::int32_t aec_index = 0;
  std::int32_t dtmf_th_index = 0;
  std::int32_t dial_plan_index = 0;
  std::int32_t hook_speed_index = 0;
  std::int32_t offhook_pwr_index = 0;
  std::int32_t mic_vol_index = 0;
  std::int32_t spk_vol_index = 0;
  std::int32_t dtmfis_op_index = 0;

  friend bool operator==(const ParameterBlock&, const ParameterBlock&) = default;
};

enum class FieldKind : std::uint8_t { Flag, Index };

// How the Setting command's log shows a value it writes.
enum class LoggedValue : std::uint8_t { TrueFalse, Decimal, ItemText };

// A field's place among the Setting command's writes when it is not one of them: Media Audio, which goes
// after them all, on its own.
inline constexpr int kWrittenApart = -1;

// Firmware gates: "always" is 0, every version passes it.
inline constexpr std::int32_t kAlways = 0;

// One setting: where it lives in the block, what the box calls it, how its value travels, and which firmware
// has it.
struct ParameterField {
  std::string_view cli_name;  // how the command line and saved settings name it: "a2dp"
  std::int32_t ParameterBlock::*member;
  ParameterId id;
  FieldKind kind;
  // An index field's list, in position order; empty for a flag.
  std::span<const std::string_view> items = {};
  // Read from the box only from this firmware on; below it the field holds unread_value.
  std::int32_t read_since = kAlways;
  std::int32_t unread_value = 0;
  // Written only from this firmware on.
  std::int32_t write_since = kAlways;

  // The Setting command's: the field's place among the reads (from 0), and the line logged when it cannot
  // be read; its place among the writes of what changed, the line logged before the written value, and how
  // that value is shown.
  int read_step = 0;
  std::string_view read_failure_line;
  int write_step = kWrittenApart;
  std::string_view write_line;
  LoggedValue logged_as = LoggedValue::TrueFalse;

  [[nodiscard]] bool IsReadOn(std::int32_t device_version) const { return device_version >= read_since; }
  [[nodiscard]] bool IsWritableOn(std::int32_t device_version) const { return device_version >= write_since; }
};

// The eighteen fields in the block's order.
std::span<const ParameterField, 18> ParameterFields();
// The field of a parameter id or of a command-line name; null when there is none.
const ParameterField* FindField(ParameterId id);
const ParameterField* FindField(std::string_view name);

// A device value (the GetParameter reply's signed 32-bit number) in the block's form. Counts and levels that
// match no list entry show a middle setting; negative volumes and input scalings pass unchanged and the
// dialog then shows no selection.
std::int32_t FieldFromDevice(ParameterId id, std::int32_t device_value);

// The text the log gives a list setting's position when it is written. A position outside the list is
// logged as the list's last item, except the input scaling (Auto, its first) and the off-hook power
// (nothing), as the log always has.
std::string_view LoggedItemText(ParameterId id, std::int32_t position);

// The SetParameter value byte for a field's value. Flags write 0 or 1; the off-hook power writes its code
// (2, 1, 0, 3, 4 for Low to Strongest); the other lists write their position. A position outside its list,
// the -1 of a list without selection included, has no byte: nothing is written for it.
std::optional<std::uint8_t> DeviceByteFor(ParameterId id, std::int32_t field_value);

}  // namespace tolvarine
