/*
 * Opens SettingsDialog on a headless host, where a script queued in advance plays the user while
 * DoModal runs, then checks the result code and the value block. Which controls are enabled
 * depends on the firmware version and on two master check boxes, Echo Cancel and DTMF Tone
 * Command, which switch the lists that belong to them. OK reads the block back from the controls.
 * A cancel leaves it as the caller set it except for the masters, whose new state is stored at
 * once.
 */
#include "settings/settings_dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "settings/settings_ids.h"
#include "settings/settings_templates.h"
#include "ui/headless_dialog.h"
#include "ui/headless_host.h"

namespace tolvarine {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ui::HeadlessDialog;

// The block as Set to Default leaves it after OK.
constexpr ParameterBlock kDefaults{.a2dp = 0,
                                   .aec = 1,
                                   .callerid = 1,
                                   .dialtone_dis = 0,
                                   .reverse_dis = 1,
                                   .strong_ring = 0,
                                   .led_display = 0,
                                   .call_screen = 0,
                                   .hangup_reset = 0,
                                   .dtmf_command = 1,
                                   .aec_index = 2,
                                   .dtmf_th_index = 2,
                                   .dial_plan_index = 0,
                                   .hook_speed_index = 3,
                                   .offhook_pwr_index = 4,
                                   .mic_vol_index = 2,
                                   .spk_vol_index = 2,
                                   .dtmfis_op_index = 0};

// Every setting different from its default, both master check boxes ticked.
constexpr ParameterBlock kCustom{.a2dp = 1,
                                 .aec = 1,
                                 .callerid = 0,
                                 .dialtone_dis = 1,
                                 .reverse_dis = 0,
                                 .strong_ring = 1,
                                 .led_display = 1,
                                 .call_screen = 1,
                                 .hangup_reset = 1,
                                 .dtmf_command = 1,
                                 .aec_index = 4,
                                 .dtmf_th_index = 1,
                                 .dial_plan_index = 2,
                                 .hook_speed_index = 1,
                                 .offhook_pwr_index = 0,
                                 .mic_vol_index = 3,
                                 .spk_vol_index = 1,
                                 .dtmfis_op_index = 3};

// What a run leaves behind: the value DoModal returned and a copy of the block, taken after a
// cancel too. It must be a copy because the dialog is destroyed when RunDialog returns.
struct DialogRun {
  int result = 0;
  ParameterBlock members;
};

class SettingsDialogTest : public ::testing::Test {
 protected:
  DialogRun RunDialog(std::int32_t version, const ParameterBlock& block,
                      std::function<void(HeadlessDialog&)> user) {
    // The script must be queued before DoModal, which plays it and returns once the script has
    // closed the dialog.
    host.Expect(kSettingsTemplate, std::move(user));
    SettingsDialog dialog(host, version);
    // Replaces the constructor's start values before the controls are filled from the block.
    dialog.Values() = block;
    const int result = dialog.DoModal();
    return {result, dialog.Values()};
  }

  // Collects the template's ids that the dialog reports as disabled. Controls with kStaticId are
  // left out, but labels with an id of their own count, since they are switched together with
  // their lists.
  static std::set<int> Disabled(const HeadlessDialog& dialog) {
    std::set<int> disabled;
    for (const ui::ControlTemplate& control : SettingsTemplate().controls) {
      if (control.id != ui::kStaticId && !dialog.IsEnabled(control.id)) {
        disabled.insert(control.id);
      }
    }
    return disabled;
  }

  // Runs after each test, so a queued script whose dialog did not open fails the test even if the
  // body checked nothing.
  void TearDown() override {
    EXPECT_THAT(host.Problems(), IsEmpty());
    EXPECT_EQ(host.PendingScripts(), 0);
  }

  ui::HeadlessHost host;
};

TEST_F(SettingsDialogTest, ConstructedMembersHoldTheirStartValues) {
  SettingsDialog dialog(host, 0x704);
  const ParameterBlock& members = dialog.Values();
  // Members not named in the initializer take ParameterBlock's own defaults.
  EXPECT_EQ(members, (ParameterBlock{.dtmf_command = 1, .dtmf_th_index = 2}));
}

TEST_F(SettingsDialogTest, OpensShowingTheMembersAndOkHandsThemBack) {
  const DialogRun run = RunDialog(0x704, kCustom, [](HeadlessDialog& d) {
    EXPECT_EQ(d.Caption(), "Set Tolvarine Parameters");
    EXPECT_EQ(d.Check(kMediaAudioCheck), 1);
    EXPECT_EQ(d.Check(kCallerIdCheck), 0);
    EXPECT_EQ(d.CurSel(kEchoDepthList), 4);
    EXPECT_EQ(d.CurSel(kOffHookPowerList), 0);
    EXPECT_EQ(d.CurSel(kInputScalingList), 3);
    EXPECT_EQ(d.Text(kOffHookPowerList), "Low");
    EXPECT_THAT(d.Items(kDialPlanList), ElementsAreArray({"With timeout", "Without Timeout", "# key only"}));
    EXPECT_THAT(d.Items(kOffHookPowerList),
                ElementsAreArray({"Low", "Medium", "High", "Strong", "Strongest"}));
    EXPECT_THAT(d.Items(kHookSpeedList), ElementsAreArray({"30 ms", "50 ms", "70 ms", "100 ms"}));
    EXPECT_THAT(d.Items(kDtmfThresholdList), ElementsAreArray({"Low", "Normal", "High"}));
    EXPECT_THAT(d.Items(kInputScalingList), ElementsAreArray({"Auto", "Low", "Medium", "High"}));
    // In these lists the text equals the index, so the valid members are 0 to 4.
    for (int list : {kMicVolumeList, kSpeakerVolumeList, kEchoDepthList}) {
      EXPECT_THAT(d.Items(list), ElementsAreArray({"0", "1", "2", "3", "4"}));
    }
    EXPECT_TRUE(d.Click(kSettingsOkButton));
  });
  EXPECT_EQ(run.result, ui::kIdOk);
  EXPECT_EQ(run.members, kCustom);
}

struct FirmwareCase {
  std::int32_t version;
  std::set<int> disabled;
};

TEST_F(SettingsDialogTest, FirmwareDisablesWhatItLacks) {
  const std::set<int> dtmf_and_depth{kDtmfToneCommandCheck, kDtmfThresholdList, kDtmfThresholdLabel,
                                     kEchoDepthList, kEchoDepthLabel};
  const std::set<int> scaling{kInputScalingList, kInputScalingLabel};
  const std::set<int> volumes{kMicVolumeList, kSpeakerVolumeList, kMicVolumeLabel, kSpeakerVolumeLabel};
  auto all = [](std::initializer_list<std::set<int>> sets) {
    std::set<int> joined;
    for (const auto& s : sets) {
      joined.insert(s.begin(), s.end());
    }
    return joined;
  };
  const std::set<int> below_302 = all({dtmf_and_depth, scaling, {kRotaryFeatureCheck}});
  // The versions sit on both sides of the limits: volumes come with 0x206, robocall blocking with
  // 0x300, tone command, threshold and echo depth with 0x302, input scaling with 0x601 and the
  // rotary feature with 0x621. Media Audio has no single lower limit: it is disabled in the 0x6xx
  // and 0x8xx cases and enabled in the 0x5xx, 0x7xx and 0x9xx ones.
  const FirmwareCase cases[] = {
      {0x704, {}},
      {0x600, all({{kMediaAudioCheck, kRotaryFeatureCheck}, scaling})},
      {0x601, {kMediaAudioCheck, kRotaryFeatureCheck}},
      {0x620, {kMediaAudioCheck, kRotaryFeatureCheck}},
      {0x621, {kMediaAudioCheck}},
      {0x6FF, {kMediaAudioCheck}},
      {0x700, {}},
      {0x7FF, {}},
      {0x800, {kMediaAudioCheck}},
      {0x8FF, {kMediaAudioCheck}},
      {0x900, {}},
      {0x5FF, all({{kRotaryFeatureCheck}, scaling})},
      {0x302, all({{kRotaryFeatureCheck}, scaling})},
      {0x301, below_302},
      {0x300, below_302},
      {0x2FF, all({below_302, {kRobocallBlockCheck}})},
      {0x206, all({below_302, {kRobocallBlockCheck}})},
      {0x205, all({below_302, {kRobocallBlockCheck}, volumes})},
  };
  for (const FirmwareCase& c : cases) {
    // kCustom has both masters ticked, so they disable nothing and what remains is the effect of
    // the version.
    RunDialog(c.version, kCustom, [&](HeadlessDialog& d) {
      EXPECT_EQ(Disabled(d), c.disabled) << std::hex << c.version;
      // Disabling never changes what a control shows.
      EXPECT_EQ(d.Check(kMediaAudioCheck), 1);
      EXPECT_EQ(d.Check(kDtmfToneCommandCheck), 1);
      EXPECT_EQ(d.CurSel(kMicVolumeList), 3);
      EXPECT_TRUE(d.PressEscape());
    });
  }
}

TEST_F(SettingsDialogTest, DisabledControlsHandTheirValuesBackOnOk) {
  for (std::int32_t version : {0x205, 0x600, 0x301}) {
    // OK reads disabled controls as well. Otherwise a setting the firmware lacks could come back
    // altered, and the caller would see a change the user did not make.
    const DialogRun run =
        RunDialog(version, kCustom, [](HeadlessDialog& d) { EXPECT_TRUE(d.Click(kSettingsOkButton)); });
    EXPECT_EQ(run.result, ui::kIdOk);
    EXPECT_EQ(run.members, kCustom) << std::hex << version;
  }
}

TEST_F(SettingsDialogTest, EchoCancelSwitchesTheEchoDepthEvenOnOldFirmware) {
  ParameterBlock block = kCustom;
  block.aec = 0;
  for (std::int32_t version : {0x704, 0x301}) {
    // On 0x301 the depth list starts disabled for two reasons, the version and the cleared Echo
    // Cancel. Ticking Echo Cancel enables it regardless, because the click rule does not consult
    // the version.
    const DialogRun run = RunDialog(version, block, [](HeadlessDialog& d) {
      EXPECT_FALSE(d.IsEnabled(kEchoDepthList));
      EXPECT_FALSE(d.IsEnabled(kEchoDepthLabel));
      EXPECT_TRUE(d.Click(kEchoCancelCheck));
      EXPECT_TRUE(d.IsEnabled(kEchoDepthList));
      EXPECT_TRUE(d.IsEnabled(kEchoDepthLabel));
      EXPECT_TRUE(d.Click(kEchoCancelCheck));
      EXPECT_FALSE(d.IsEnabled(kEchoDepthList));
      EXPECT_FALSE(d.IsEnabled(kEchoDepthLabel));
      // The third click leaves Echo Cancel ticked, so the 1 found after the cancel differs from
      // the 0 passed in.
      EXPECT_TRUE(d.Click(kEchoCancelCheck));
      EXPECT_TRUE(d.Click(kSettingsCancelButton));
    });
    EXPECT_EQ(run.result, ui::kIdCancel);
    // The click handler stores the master state at once; a cancel leaves it there.
    EXPECT_EQ(run.members.aec, 1);
  }
}

TEST_F(SettingsDialogTest, DtmfToneCommandSwitchesTheThresholdList) {
  ParameterBlock block = kCustom;
  block.dtmf_command = 0;
  // Firmware 0x302 has the tone command and the threshold, so here the cleared master alone
  // disables the list.
  const DialogRun run = RunDialog(0x302, block, [](HeadlessDialog& d) {
    EXPECT_FALSE(d.IsEnabled(kDtmfThresholdList));
    EXPECT_FALSE(d.IsEnabled(kDtmfThresholdLabel));
    // Pick returns false on a disabled list and leaves the selection alone.
    EXPECT_FALSE(d.Pick(kDtmfThresholdList, 0));
    EXPECT_TRUE(d.Click(kDtmfToneCommandCheck));
    EXPECT_TRUE(d.IsEnabled(kDtmfThresholdLabel));
    EXPECT_TRUE(d.Pick(kDtmfThresholdList, 0));
    EXPECT_TRUE(d.Click(kSettingsOkButton));
  });
  EXPECT_EQ(run.members.dtmf_command, 1);
  EXPECT_EQ(run.members.dtmf_th_index, 0);
}

TEST_F(SettingsDialogTest, SetToDefaultReachesDisabledControlsAndReappliesTheMasterRules) {
  ParameterBlock block = kCustom;
  block.aec = 0;
  block.dtmf_command = 0;
  const DialogRun run = RunDialog(0x301, block, [](HeadlessDialog& d) {
    // The button fills disabled controls too and then applies the master rules. Both masters end
    // up ticked, so threshold and depth become enabled although they were disabled on opening. The
    // tone command itself, the rotary feature and input scaling depend on no master and stay
    // disabled.
    EXPECT_TRUE(d.Click(kSetToDefaultButton));
    EXPECT_EQ(d.Check(kDtmfToneCommandCheck), 1);
    EXPECT_FALSE(d.IsEnabled(kDtmfToneCommandCheck));
    for (int id : {kDtmfThresholdList, kDtmfThresholdLabel, kEchoDepthList, kEchoDepthLabel}) {
      EXPECT_TRUE(d.IsEnabled(id)) << id;
    }
    for (int id : {kRotaryFeatureCheck, kInputScalingList, kInputScalingLabel}) {
      EXPECT_FALSE(d.IsEnabled(id)) << id;
    }
    EXPECT_EQ(d.Text(kOffHookPowerList), "Strongest");
    EXPECT_TRUE(d.Click(kSettingsOkButton));
  });
  EXPECT_EQ(run.result, ui::kIdOk);
  EXPECT_EQ(run.members, kDefaults);
}

TEST_F(SettingsDialogTest, SetToDefaultThenCancelKeepsTheCallersValuesButTheMasters) {
  ParameterBlock block = kCustom;
  block.aec = 0;
  block.dtmf_command = 0;
  const DialogRun run = RunDialog(0x704, block, [](HeadlessDialog& d) {
    EXPECT_TRUE(d.Click(kSetToDefaultButton));
    EXPECT_TRUE(d.Click(kSettingsCancelButton));
  });
  EXPECT_EQ(run.result, ui::kIdCancel);
  ParameterBlock expected = block;
  // The button stores both masters at once, as a click on them does, and the cancel does not take
  // them back. The other defaults were in the controls alone and are dropped.
  expected.aec = 1;
  expected.dtmf_command = 1;
  EXPECT_EQ(run.members, expected);
}

TEST_F(SettingsDialogTest, MemberOutsideItsListShowsNoSelectionUntilTheUserPicks) {
  ParameterBlock block = kCustom;
  block.mic_vol_index = 5;
  block.spk_vol_index = -1;
  block.dtmfis_op_index = -3;
  const DialogRun run = RunDialog(0x704, block, [](HeadlessDialog& d) {
    EXPECT_EQ(d.CurSel(kMicVolumeList), -1);
    EXPECT_EQ(d.CurSel(kSpeakerVolumeList), -1);
    EXPECT_EQ(d.CurSel(kInputScalingList), -1);
    EXPECT_EQ(d.Text(kMicVolumeList), "");
    EXPECT_TRUE(d.Pick(kSpeakerVolumeList, 4));
    EXPECT_TRUE(d.Click(kSettingsOkButton));
  });
  // OK stores the missing selection, so the 5, one past the last item, and the -3 both come back
  // as -1 and their original values are lost.
  EXPECT_EQ(run.members.mic_vol_index, -1);
  EXPECT_EQ(run.members.spk_vol_index, 4);
  EXPECT_EQ(run.members.dtmfis_op_index, -1);
}

TEST_F(SettingsDialogTest, TypingIntoAListLeavesItWithoutSelection) {
  const DialogRun run = RunDialog(0x704, kCustom, [](HeadlessDialog& d) {
    EXPECT_TRUE(d.Type(kHookSpeedList, "75 ms"));
    EXPECT_TRUE(d.Click(kSettingsOkButton));
  });
  // "75 ms" is not among the items and is not matched to a near one, so the member goes from 1 to
  // -1.
  EXPECT_EQ(run.members.hook_speed_index, -1);
}

TEST_F(SettingsDialogTest, EnterCancelsUnlessAButtonHasTheFocusAndThereIsNoCloseBox) {
  const DialogRun by_enter = RunDialog(0x704, kDefaults, [](HeadlessDialog& d) {
    EXPECT_FALSE(d.HasCloseBox());
    EXPECT_FALSE(d.ClickCloseBox());
    EXPECT_TRUE(d.Click(kLedDebugCheck));
    // The focus is on a check box, not a button, so Enter cancels and the tick just made is not
    // stored.
    EXPECT_TRUE(d.PressEnter());
  });
  EXPECT_EQ(by_enter.result, ui::kIdCancel);
  EXPECT_EQ(by_enter.members.led_display, kDefaults.led_display);

  const DialogRun ok_focused = RunDialog(0x704, kDefaults, [](HeadlessDialog& d) {
    EXPECT_TRUE(d.Click(kLedDebugCheck));
    // With the focus moved to OK, the same key presses that button and the tick is kept.
    EXPECT_TRUE(d.FocusOn(kSettingsOkButton));
    EXPECT_TRUE(d.PressEnter());
  });
  EXPECT_EQ(ok_focused.result, ui::kIdOk);
  EXPECT_EQ(ok_focused.members.led_display, 1);
}

TEST_F(SettingsDialogTest, HelpOpensOverTheDialogAsOftenAsClickedAndChangesNothing) {
  for (int i = 0; i < 2; ++i) {
    // Queued before the settings script although the help opens after it: scripts are matched by
    // template, not by their place in the queue. Two clicks need two scripts.
    host.Expect(kSettingsHelpTemplate, [](HeadlessDialog& help) {
      EXPECT_EQ(help.Caption(), "Help");
      EXPECT_THAT(help.Items(kHelpTextList), ElementsAreArray(SettingsHelpLines()));
      EXPECT_EQ(help.TopIndex(kHelpTextList), 0);
      EXPECT_TRUE(help.ClickCloseBox());
    });
  }
  // On 0x301 several controls start disabled, so a help dialog that reset the enabled states would
  // show in the comparison.
  const DialogRun run = RunDialog(0x301, kCustom, [](HeadlessDialog& d) {
    const std::set<int> before = Disabled(d);
    EXPECT_TRUE(d.Click(kHelpButton));
    EXPECT_TRUE(d.Click(kHelpButton));
    EXPECT_EQ(Disabled(d), before);
    EXPECT_TRUE(d.Click(kSettingsOkButton));
  });
  EXPECT_EQ(run.members, kCustom);
  EXPECT_THAT(host.Opened(),
              ElementsAreArray({kSettingsTemplate, kSettingsHelpTemplate, kSettingsHelpTemplate}));
}

}  // namespace
}  // namespace tolvarine
