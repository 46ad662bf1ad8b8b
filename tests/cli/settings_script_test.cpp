#include "cli/settings_script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "settings/setting_command.h"
#include "settings/settings_bench.h"
#include "ui/headless_host.h"

namespace tolvarine {
namespace {

using sim::FrameKind;
using test_support::SettingsBench;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using IdValue = std::pair<int, int>;

struct ParseCase {
  const char* assignment;
  const char* field;  // null: a usage error
  std::int32_t value;
};

TEST(ParseSettingsRequest, TakesNumbersAndListTextsThatTheDialogCanHold) {
  const ParseCase cases[] = {
      {"callerid=1", "callerid", 1},
      {"a2dp=0", "a2dp", 0},
      {"offhook_pwr_index=Strongest", "offhook_pwr_index", 4},
      {"offhook_pwr_index=strongest", "offhook_pwr_index", 4},
      {"offhook_pwr_index=0", "offhook_pwr_index", 0},
      {"dial_plan_index=# key only", "dial_plan_index", 2},
      {"hook_speed_index=70 ms", "hook_speed_index", 2},
      {"dtmfis_op_index=3", "dtmfis_op_index", 3},
      {"mic_vol_index=4", "mic_vol_index", 4},
      {"mic_vol_index=5", nullptr, 0},
      {"mic_vol_index=-1", nullptr, 0},
      {"dtmf_th_index=3", nullptr, 0},
      {"dtmfis_op_index=Strongest", nullptr, 0},
      {"callerid=2", nullptr, 0},
      {"callerid=TRUE", nullptr, 0},
      {"callerid= 1", nullptr, 0},
      {"callerid=", nullptr, 0},
      {"callerid", nullptr, 0},
      {"caller=1", nullptr, 0},
      {"m_callerid=1", nullptr, 0},
      {"=1", nullptr, 0},
  };
  for (const ParseCase& c : cases) {
    const std::vector<std::string> assignments{c.assignment};
    const SettingsRequestParse parsed = ParseSettingsRequest(assignments, false);
    if (c.field == nullptr) {
      EXPECT_FALSE(parsed.request) << c.assignment;
      EXPECT_FALSE(parsed.error.empty()) << c.assignment;
      continue;
    }
    ASSERT_TRUE(parsed.request) << c.assignment << ": " << parsed.error;
    ASSERT_EQ(parsed.request->changes.size(), 1U);
    EXPECT_EQ(parsed.request->changes[0].field->cli_name, c.field) << c.assignment;
    EXPECT_EQ(parsed.request->changes[0].value, c.value) << c.assignment;
    EXPECT_TRUE(parsed.request->EndsWithOk());
  }
}

TEST(ParseSettingsRequest, ErrorsSayWhatWouldBeAccepted) {
  const std::vector<std::string> unknown{"loudness=3"};
  EXPECT_THAT(ParseSettingsRequest(unknown, false).error, HasSubstr("offhook_pwr_index"));
  const std::vector<std::string> outside{"dial_plan_index=7"};
  EXPECT_THAT(ParseSettingsRequest(outside, false).error, HasSubstr("2 (# key only)"));
}

TEST(ParseSettingsRequest, NothingAskedEndsWithCancelAndDefaultsAloneWithOk) {
  EXPECT_FALSE(ParseSettingsRequest({}, false).request->EndsWithOk());
  EXPECT_TRUE(ParseSettingsRequest({}, true).request->EndsWithOk());
}

class SettingsFromTheCommandLine : public ::testing::Test {
 protected:
  // Runs the Setting command with the command line's script as the user; answers the script's error.
  std::string Run(SettingsBench& bench, std::vector<std::string> assignments, bool defaults = false) {
    SettingsRequestParse parsed = ParseSettingsRequest(assignments, defaults);
    EXPECT_TRUE(parsed.request) << parsed.error;
    auto script = std::make_shared<SettingsScript>(
        std::move(*parsed.request), [this](const std::string& line) { printed.push_back(line); });
    ui::HeadlessHost host;
    host.SetDefaultScript([script](ui::HeadlessDialog& dialog) { (*script)(dialog); });
    RunSetting(bench.session, host);
    EXPECT_THAT(host.Problems(), IsEmpty());
    return script->Error();
  }

  static std::vector<IdValue> Writes(const SettingsBench& bench) {
    std::vector<IdValue> writes;
    for (const sim::Frame& frame : bench.Frames(FrameKind::SetParameter)) {
      writes.emplace_back(frame.ParameterId(), frame.ParameterValue());
    }
    return writes;
  }

  std::vector<std::string> printed;
};

TEST_F(SettingsFromTheCommandLine, PrintsTheSettingsAsReadAndCancelsWhenNothingIsAsked) {
  SettingsBench bench({.firmware_version = 0x600});
  bench.sim.box.Settings().SetValue(14, -2);
  EXPECT_EQ(Run(bench, {}), "");
  EXPECT_THAT(
      printed,
      ElementsAre(
          "a2dp                 1  [x] Media Audio (disabled)", "aec                  1  [x] Echo Cancel",
          "callerid             1  [x] Caller ID", "dialtone_dis         0  [ ] Dialtone after disconnection",
          "reverse_dis          0  [ ] Reverse Tip/Ring after disconnection",
          "strong_ring          0  [ ] Strong Ringing Voltage",
          "led_display          0  [ ] LED debug display",
          "call_screen          0  [ ] Robocall Block (not for iPhone)",
          "hangup_reset         0  [ ] Rotary Feature (disabled)",
          "dtmf_command         0  [ ] DTMF Tone Command", "aec_index            2  Echo Depth Control: 2",
          "dtmf_th_index        1  DTMF Threshold: Normal (disabled)",
          "dial_plan_index      0  Dialing Plan: With timeout",
          "hook_speed_index     1  Hook Detection Speed: 50 ms",
          "offhook_pwr_index    1  Off-Hook Power: Medium", "mic_vol_index        2  MIC Volume Level: 2",
          "spk_vol_index       -1  SPEAKER Volume Level: (no selection)",
          "dtmfis_op_index      0  DTMF Input Scaling: Auto (disabled)"));
  EXPECT_THAT(Writes(bench), IsEmpty());
  EXPECT_THAT(bench.Lines(), ElementsAre(" ", " Set parameters cancelled", " "));
}

TEST_F(SettingsFromTheCommandLine, ChangesGoThroughTheControlsAndEndWithOk) {
  SettingsBench bench;
  bench.sim.box.Settings().SetValue(3, 0);  // echo cancel off: its depth list starts disabled
  EXPECT_EQ(Run(bench, {"aec_index=4", "offhook_pwr_index=Strongest", "aec=1", "callerid=1"}), "");
  EXPECT_THAT(Writes(bench), ElementsAre(IdValue{3, 1}, IdValue{18, 4}, IdValue{5, 4}));
  EXPECT_THAT(bench.Lines(),
              ElementsAre(" Set Echo Cancel to TRUE", " Set Echo Cancel Depth Index to 4",
                          " Set Off-Hook Power to Strongest", " ", " Set parameters successfully", " "));
}

TEST_F(SettingsFromTheCommandLine, DefaultsFollowTheDialogsRules) {
  SettingsBench bench({.firmware_version = 0x301});
  EXPECT_EQ(Run(bench, {"hook_speed_index=0"}, true), "");
  EXPECT_THAT(Writes(bench), ElementsAre(IdValue{7, 1}, IdValue{16, 1}, IdValue{17, 2}, IdValue{5, 4},
                                         IdValue{4, 0}, IdValue{10, 0}));
}

TEST_F(SettingsFromTheCommandLine, DisabledControlCannotBeChangedAndNothingIsWritten) {
  SettingsBench bench({.firmware_version = 0x600});
  EXPECT_THAT(Run(bench, {"callerid=0", "a2dp=0"}), HasSubstr("a2dp"));
  EXPECT_THAT(Writes(bench), IsEmpty());
  EXPECT_THAT(bench.Lines(), ElementsAre(" ", " Set parameters cancelled", " "));
}

}  // namespace
}  // namespace tolvarine
