#include "settings/parameter_block.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace tolvarine {
namespace {

using enum ParameterId;

struct ReadCase {
  ParameterId id;
  std::int32_t device_value;
  std::int32_t field_value;
};

TEST(FieldFromDevice, TurnsDeviceValuesIntoTheDialogsForm) {
  const ReadCase cases[] = {
      // Flags: anything but 0 ticks.
      {CallerId, 0, 0},
      {CallerId, 1, 1},
      {MediaAudio, -7, 1},
      {RotaryFeature, 0x58535853, 1},
      // Hook detection: counts of 10 ms steps; anything else is 70 ms.
      {HookCount, 3, 0},
      {HookCount, 5, 1},
      {HookCount, 7, 2},
      {HookCount, 10, 3},
      {HookCount, 8, 2},
      {HookCount, 0, 2},
      // Off-hook power: drive levels; anything else is Medium.
      {OffHookPower, 225, 0},
      {OffHookPower, 190, 1},
      {OffHookPower, 150, 2},
      {OffHookPower, 95, 3},
      {OffHookPower, 80, 4},
      {OffHookPower, 200, 1},
      {OffHookPower, 2, 1},
      {DialPlan, 2, 2},
      {DialPlan, 3, 0},
      {DialPlan, -1, 0},
      {DtmfThreshold, 1, 1},
      {DtmfThreshold, 7, 0},
      {EchoDepth, 4, 4},
      {EchoDepth, 5, 2},
      {EchoDepth, -1, 2},
      // Volumes and input scaling are checked against their top only: negative values pass.
      {MicVolume, 4, 4},
      {MicVolume, 9, 2},
      {MicVolume, -3, -3},
      {SpeakerVolume, 5, 2},
      {SpeakerVolume, -1, -1},
      {DtmfInputScaling, 3, 3},
      {DtmfInputScaling, 4, 0},
      {DtmfInputScaling, -2, -2},
  };
  for (const ReadCase& c : cases) {
    EXPECT_EQ(FieldFromDevice(c.id, c.device_value), c.field_value)
        << "id " << static_cast<int>(c.id) << " value " << c.device_value;
  }
}

struct WriteCase {
  ParameterId id;
  std::int32_t field_value;
  std::optional<std::uint8_t> byte;
};

TEST(DeviceByteFor, EncodesPositionsAndFlagsAndWritesNothingOutsideAList) {
  const WriteCase cases[] = {
      {CallerId, 0, 0},
      {MediaAudio, 1, 1},
      // Off-hook power: Low, Medium, High, Strong, Strongest go out as codes.
      {OffHookPower, 0, 2},
      {OffHookPower, 1, 1},
      {OffHookPower, 2, 0},
      {OffHookPower, 3, 3},
      {OffHookPower, 4, 4},
      {OffHookPower, 5, std::nullopt},
      {OffHookPower, -1, std::nullopt},
      // Hook detection speed is written as its position, although it is read as a count.
      {HookCount, 3, 3},
      {DialPlan, 2, 2},
      {DtmfThreshold, 2, 2},
      {EchoDepth, 4, 4},
      {MicVolume, 0, 0},
      {DtmfInputScaling, 3, 3},
      // A list without selection (-1) or a position past its end is never sent as a byte.
      {MicVolume, -1, std::nullopt},
      {SpeakerVolume, 5, std::nullopt},
      {DtmfInputScaling, 4, std::nullopt},
      {HookCount, -1, std::nullopt},
  };
  for (const WriteCase& c : cases) {
    EXPECT_EQ(DeviceByteFor(c.id, c.field_value), c.byte)
        << "id " << static_cast<int>(c.id) << " field " << c.field_value;
  }
}

TEST(ParameterFields, CoverEveryIdOnceInTheBlocksOrder) {
  const auto fields = ParameterFields();
  const char* const order[] = {
      "a2dp",          "aec",           "callerid",        "dialtone_dis",     "reverse_dis",
      "strong_ring",   "led_display",   "call_screen",     "hangup_reset",     "dtmf_command",
      "aec_index",     "dtmf_th_index", "dial_plan_index", "hook_speed_index", "offhook_pwr_index",
      "mic_vol_index", "spk_vol_index", "dtmfis_op_index"};
  std::set<int> ids;
  ParameterBlock numbered;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    EXPECT_EQ(fields[i].cli_name, order[i]);
    ids.insert(static_cast<int>(fields[i].id));
    numbered.*fields[i].member = static_cast<std::int32_t>(i) + 1;
    EXPECT_EQ(FindField(fields[i].id), &fields[i]);
    EXPECT_EQ(FindField(fields[i].cli_name), &fields[i]);
  }
  EXPECT_EQ(ids, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14, 15, 16, 17, 18, 19, 20}));
  // Each member pointer names the member that the table's name says, in the block's declared order.
  EXPECT_EQ(numbered, (ParameterBlock{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
  EXPECT_EQ(FindField("offhook_pwr_index")->id, OffHookPower);
  EXPECT_EQ(FindField("offhook_pwr_index")->id, OffHookPower);
  EXPECT_EQ(FindField("offhook"), nullptr);
}

struct GateCase {
  ParameterId id;
  std::int32_t read_since;
  std::int32_t unread_value;
  std::int32_t write_since;
};

TEST(ParameterFields, GateReadsAndWritesByFirmware) {
  const GateCase cases[] = {
      {CallerId, kAlways, 0, kAlways},    {MediaAudio, kAlways, 0, kAlways},
      {HookCount, kAlways, 0, kAlways},   {MicVolume, 0x206, 2, 0x206},
      {SpeakerVolume, 0x206, 2, 0x206},   {RobocallBlock, 0x300, 0, 0x300},
      {DtmfToneCommand, 0x302, 0, 0x301}, {DtmfThreshold, 0x302, 0, kAlways},
      {EchoDepth, 0x302, 2, kAlways},     {DtmfInputScaling, 0x601, 0, 0x600},
      {RotaryFeature, 0x621, 0, 0x621},
  };
  for (const GateCase& c : cases) {
    const ParameterField& field = *FindField(c.id);
    EXPECT_EQ(field.read_since, c.read_since) << field.cli_name;
    EXPECT_EQ(field.unread_value, c.unread_value) << field.cli_name;
    EXPECT_EQ(field.write_since, c.write_since) << field.cli_name;
    EXPECT_TRUE(field.IsReadOn(c.read_since));
    EXPECT_TRUE(field.IsWritableOn(c.write_since));
    if (c.read_since != kAlways) {
      EXPECT_FALSE(field.IsReadOn(c.read_since - 1)) << field.cli_name;
    }
    if (c.write_since != kAlways) {
      EXPECT_FALSE(field.IsWritableOn(c.write_since - 1)) << field.cli_name;
    }
  }
}

TEST(LoggedItemText, NamesPositionsAsTheLogAlwaysHasOutOfRangeOnesIncluded) {
  struct Case {
    ParameterId id;
    std::int32_t position;
    std::string_view text;
  } cases[] = {
      // The dialog lists "With timeout"; the log writes it capitalised.
      {DialPlan, 0, "With Timeout"},
      {DialPlan, 1, "Without Timeout"},
      {DialPlan, -1, "# key only"},
      {DtmfThreshold, 7, "High"},
      {HookCount, -1, "100 ms"},
      {MicVolume, 5, "4"},
      {DtmfInputScaling, 0, "Auto"},
      {DtmfInputScaling, 9, "Auto"},
      {OffHookPower, 4, "Strongest"},
      {OffHookPower, 5, ""},
      {CallerId, 1, ""},  // a flag has no items
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LoggedItemText(c.id, c.position), c.text) << static_cast<int>(c.id) << " at " << c.position;
  }
}

}  // namespace
}  // namespace tolvarine
