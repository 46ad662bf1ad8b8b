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
// The members are named after the dialog's, which hold the edited copy.
struct ParameterBlock {
  std::int32_t m_a2dp = 0;
  std::int32_t m_aec = 0;
  std::int32_t m_callerid = 0;
  std::int32_t m_dialtone_dis = 0;
  std::int32_t m_reverse_dis = 0;
  std::int32_t m_strong_ring = 0;
  std::int32_t m_led_display = 0;
  std::int32_t m_call_screen = 0;
  std::int32_t m_hangup_reset = 0;
  std::int32_t m_dtmf_command = 0;
  std::int32_t m_aec_index = 0;
  std::int32_t m_dtmf_th_index = 0;
  std::int32_t m_dial_plan_index = 0;
  std::int32_t m_hook_speed_index = 0;
  std::int32_t m_offhook_pwr_index = 0;
  std::int32_t m_mic_vol_index = 0;
  std::int32_t m_spk_vol_index = 0;
  std::int32_t m_dtmfis_op_index = 0;

  friend bool operator==(const ParameterBlock&, const ParameterBlock&) = default;
};

enum class FieldKind : std::uint8_t { Flag, Index };

// Firmware gates: "always" is 0, every version passes it.
inline constexpr std::int32_t kAlways = 0;

// One setting: where it lives in the block, what the box calls it, how its value travels, and which firmware
// has it.
struct ParameterField {
  std::string_view member_name;  // "m_a2dp"
  std::int32_t ParameterBlock::*member;
  ParameterId id;
  FieldKind kind;
  // An index field's list, in position order; empty for a flag.
  std::span<const std::string_view> items;
  // Read from the box only from this firmware on; below it the field holds unread_value.
  std::int32_t read_since;
  std::int32_t unread_value;
  // Written only from this firmware on.
  std::int32_t write_since;

  // The member name without its "m_", as the command line names the setting.
  [[nodiscard]] std::string_view ShortName() const { return member_name.substr(2); }
  [[nodiscard]] bool IsReadOn(std::int32_t device_version) const { return device_version >= read_since; }
  [[nodiscard]] bool IsWritableOn(std::int32_t device_version) const { return device_version >= write_since; }
};

// The eighteen fields in the block's order.
std::span<const ParameterField, 18> ParameterFields();
// The field of a parameter id, or of a member name with or without its "m_"; null when there is none.
const ParameterField* FindField(ParameterId id);
const ParameterField* FindField(std::string_view name);

// A device value (the GetParameter reply's signed 32-bit number) in the block's form. Counts and levels that
// match no list entry show a middle setting; negative volumes and input scalings pass unchanged and the
// dialog then shows no selection.
std::int32_t FieldFromDevice(ParameterId id, std::int32_t device_value);

// The SetParameter value byte for a field's value. Flags write 0 or 1; the off-hook power writes its code
// (2, 1, 0, 3, 4 for Low to Strongest); the other lists write their position. A position outside its list,
// the -1 of a list without selection included, has no byte: nothing is written for it.
std::optional<std::uint8_t> DeviceByteFor(ParameterId id, std::int32_t field_value);

}  // namespace tolvarine
