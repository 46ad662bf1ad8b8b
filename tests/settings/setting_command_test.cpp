#include "settings/setting_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "settings/parameter_exchange.h"
#include "settings/settings_bench.h"
#include "settings/settings_ids.h"
#include "ui/headless_dialog.h"
#include "ui/headless_host.h"

namespace tolvarine {
namespace {

using sim::FrameKind;
using test_support::SettingsBench;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ui::HeadlessDialog;

using IdValue = std::pair<int, int>;

// The lists are compared line for line. The outer lines hold one space here but are empty in the
// Media Audio notice, so the two forms cannot be swapped.
const std::vector<std::string> kSucceeded{" ", " Set parameters successfully", " "};
const std::vector<std::string> kCancelled{" ", " Set parameters cancelled", " "};
const std::vector<std::string> kMediaAudioNotice{"", " Change Media Audio setting.",
                                                 " Need to reset the device to take effect.", ""};

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> joined;
  for (const auto& part : parts) {
    joined.insert(joined.end(), part.begin(), part.end());
  }
  return joined;
}

class SettingCommand : public ::testing::Test {
 protected:
  // Must come before the first Bench() call: emplace destroys an existing bench together with the
  // values and faults set on it.
  void MakeBench(sim::BoxConfig config) { bench_.emplace(std::move(config)); }
  SettingsBench& Bench() {
    if (!bench_) {
      bench_.emplace();
    }
    return *bench_;
  }

  // Runs the command with `user` playing the settings dialog, when it opens, and checks that it ended
  // cleanly.
  SettingResult RunAndCheck(std::function<void(HeadlessDialog&)> user = nullptr) {
    if (user) {
      host.Expect(kSettingsTemplate, std::move(user));
    }
    SettingResult result = RunSetting(Bench().session, host);
    EXPECT_THAT(host.Problems(), IsEmpty());
    EXPECT_EQ(host.PendingScripts(), 0);
    EXPECT_TRUE(Bench().sim.driver.AllClosed()) << "the command leaves the port closed";
    return result;
  }

  // Gives one id per frame, repeats included, so an exact match also shows that no setting needed
  // a retry.
  std::vector<int> ReadIds() {
    std::vector<int> ids;
    for (const sim::Frame& frame : Bench().Frames(FrameKind::GetParameter)) {
      ids.push_back(frame.ParameterId());
    }
    return ids;
  }
  std::vector<IdValue> Writes() {
    std::vector<IdValue> writes;
    for (const sim::Frame& frame : Bench().Frames(FrameKind::SetParameter)) {
      writes.emplace_back(frame.ParameterId(), frame.ParameterValue());
    }
    return writes;
  }

  ui::HeadlessHost host;

 private:
  std::optional<SettingsBench> bench_;
};

const auto kPressOk = [](HeadlessDialog& d) { EXPECT_TRUE(d.Click(kSettingsOkButton)); };
const auto kPressCancel = [](HeadlessDialog& d) { EXPECT_TRUE(d.Click(kSettingsCancelButton)); };

TEST_F(SettingCommand, FirmwareBelow200IsRefusedBeforeAnythingIsSent) {
  MakeBench({.firmware_version = 0x1FF});
  RunAndCheck();
  EXPECT_THAT(Bench().Lines(),
              ElementsAre(" ", " Device version = 1FF", " Setting is not supported in this version.",
                          " Please update the firmware first.", " "));
  EXPECT_THAT(Bench().sim.driver.OpenAttempts(), IsEmpty());
}

TEST_F(SettingCommand, PortThatCannotBeOpenedEndsTheCommand) {
  Bench().sim.driver.Faults(Bench().sim.port_name).open_error = platform::OpenError::Busy;
  RunAndCheck();
  EXPECT_THAT(Bench().Lines(), ElementsAre(" ", " Can't initial serial port. ",
                                           " Please check hardware connection and", " try again.", " "));
  EXPECT_THAT(Bench().sim.box.FrameLog(), IsEmpty());
}

TEST_F(SettingCommand, ReadsEverySettingInOrderAndOkWithoutChangeWritesNothing) {
  Bench().sim.box.Settings().SetValue(5, 95);  // off-hook power: Strong
  RunAndCheck([](HeadlessDialog& d) {
    EXPECT_EQ(d.Check(kCallerIdCheck), 1);
    EXPECT_EQ(d.Check(kMediaAudioCheck), 1);
    EXPECT_EQ(d.Text(kOffHookPowerList), "Strong");
    EXPECT_EQ(d.Text(kHookSpeedList), "50 ms");
    EXPECT_EQ(d.Text(kDtmfThresholdList), "Normal");
    EXPECT_TRUE(d.Click(kSettingsOkButton));
  });
  EXPECT_THAT(ReadIds(), ElementsAre(1, 2, 3, 6, 7, 9, 10, 16, 17, 18, 15, 20, 4, 5, 8, 13, 14, 19));
  EXPECT_THAT(Writes(), IsEmpty());
  EXPECT_EQ(Bench().Lines(), kSucceeded);
  EXPECT_EQ(Bench().sim.box.FrameLog().front().frame.kind, FrameKind::DebugOn);
}

TEST_F(SettingCommand, Firmware200ReadsOnlyTheOldSettingsAndShowsFixedValuesForTheRest) {
  MakeBench({.firmware_version = 0x200});
  for (std::uint8_t id : {13, 14, 15, 16, 17, 18, 19, 20}) {
    Bench().sim.box.Settings().SetValue(id, 1);
  }
  RunAndCheck([](HeadlessDialog& d) {
    EXPECT_EQ(d.Check(kDtmfToneCommandCheck), 0);
    EXPECT_EQ(d.Text(kDtmfThresholdList), "Low");
    EXPECT_EQ(d.CurSel(kEchoDepthList), 2);
    EXPECT_EQ(d.Check(kRobocallBlockCheck), 0);
    EXPECT_EQ(d.Check(kRotaryFeatureCheck), 0);
    EXPECT_EQ(d.CurSel(kMicVolumeList), 2);
    EXPECT_EQ(d.CurSel(kSpeakerVolumeList), 2);
    EXPECT_EQ(d.Text(kInputScalingList), "Auto");
    EXPECT_TRUE(d.PressEscape());
  });
  EXPECT_THAT(ReadIds(), ElementsAre(1, 2, 3, 6, 7, 9, 10, 4, 5, 8));
  EXPECT_THAT(Writes(), IsEmpty());
  EXPECT_EQ(Bench().Lines(), kCancelled);
}

TEST_F(SettingCommand, ChatteringBoxIsSwitchedOffAndDrainedBeforeTheReads) {
  struct Case {
    std::size_t chatter;
    std::size_t debug_offs;
  };
  for (const Case c : {Case{60, 1}, Case{50, 0}}) {
    SettingsBench bench({.debug = {.bytes_per_second = 0, .first_burst = c.chatter}});
    ui::HeadlessHost dialogs;
    dialogs.Expect(kSettingsTemplate, kPressCancel);
    RunSetting(bench.session, dialogs);

    const auto& log = bench.sim.box.FrameLog();
    ASSERT_GE(log.size(), 2U);
    EXPECT_EQ(log[0].frame.kind, FrameKind::DebugOn);
    EXPECT_EQ(bench.FrameCount(FrameKind::DebugOff), c.debug_offs) << c.chatter;
    if (c.debug_offs == 1) {
      EXPECT_EQ(log[1].frame.kind, FrameKind::DebugOff);
    }
    // Every setting was read at the first attempt: no chatter got in the way of a reply.
    EXPECT_EQ(bench.FrameCount(FrameKind::GetParameter), 18U) << c.chatter;
    EXPECT_EQ(bench.Lines(), kCancelled);
  }
}

TEST_F(SettingCommand, DrainingStopsAfterTenReads) {
  // A box that ignores "/q" and has more to say than one read and ten more can take (11 * 256 bytes): what
  // is left spoils the Caller ID replies.
  MakeBench({.debug = {.bytes_per_second = 0, .first_burst = 3000}});
  Bench().sim.box.Faults().rules.push_back(
      {.match = {.kind = FrameKind::DebugOff}, .fault = {.ignore = true}});
  RunAndCheck();
  EXPECT_EQ(Bench().FrameCount(FrameKind::DebugOff), 1U);
  EXPECT_THAT(Bench().Lines(),
              ElementsAre(" Can't get CID paramter !!!", " Read parameters error!!!", " Please try again."));
}

TEST_F(SettingCommand, DebugOutputThatStartsLateIsSwitchedOffAndTheSettingsAreStillRead) {
  // A box whose output begins some time after "/d" and then trickles (gaps longer than a read waits between
  // two bytes) shows only a byte or two in the read after "/d"; one that streams shows a full read.
  struct Rate {
    std::uint32_t bytes_per_second;
    std::size_t first_burst;
  };
  for (const int start_ms : {0, 5, 20, 100}) {
    for (const Rate rate : {Rate{100, 0}, Rate{500, 0}, Rate{500, 20}, Rate{2000, 0}, Rate{2000, 64}}) {
      SettingsBench bench({.debug = {.bytes_per_second = rate.bytes_per_second,
                                     .first_burst = rate.first_burst,
                                     .start_delay = std::chrono::milliseconds{start_ms}}});
      bench.sim.box.Settings().SetValue(5, 95);
      ui::HeadlessHost dialogs;
      dialogs.Expect(kSettingsTemplate, [](HeadlessDialog& d) {
        EXPECT_EQ(d.Text(kOffHookPowerList), "Strong");
        EXPECT_TRUE(d.Click(kSettingsCancelButton));
      });
      RunSetting(bench.session, dialogs);

      const std::string where =
          "start " + std::to_string(start_ms) + " ms, " + std::to_string(rate.bytes_per_second) + " bytes/s";
      EXPECT_EQ(bench.Lines(), kCancelled) << where;
      EXPECT_EQ(dialogs.PendingScripts(), 0) << where;
      EXPECT_FALSE(bench.sim.box.DebugRunning()) << where;
      EXPECT_EQ(bench.sim.box.FrameLog().front().frame.kind, FrameKind::DebugOn) << where;
      EXPECT_EQ(bench.FrameCount(FrameKind::DebugOff), 1U) << where;
      EXPECT_TRUE(bench.sim.driver.AllClosed()) << where;
    }
  }
}

TEST_F(SettingCommand, DebugOnThatCannotBeWrittenIsReportedAndTheReadsGoOn) {
  Bench().sim.driver.Faults(Bench().sim.port_name).write =
      sim::FaultOnWriteNumber(1, {.fault = sim::WriteFault::NoWaitEvent});
  RunAndCheck(kPressCancel);
  EXPECT_EQ(Bench().Lines(),
            Join({{" Writefile fail to creat event !!!!", " Write COMM port error !!!!"}, kCancelled}));
  EXPECT_EQ(Bench().LinkStatus(), 4);
}

TEST_F(SettingCommand, SetToDefaultOnFirmware301WritesTheDtmfToneCommandAndThreshold) {
  MakeBench({.firmware_version = 0x301});
  RunAndCheck([](HeadlessDialog& d) {
    EXPECT_TRUE(d.Click(kSetToDefaultButton));
    EXPECT_TRUE(d.Click(kSettingsOkButton));
  });
  EXPECT_THAT(Writes(), ElementsAre(IdValue{7, 1}, IdValue{16, 1}, IdValue{17, 2}, IdValue{5, 4},
                                    IdValue{4, 3}, IdValue{10, 0}));
  EXPECT_EQ(Bench().Lines(), Join({{" Set Reverse TIP/RING to TRUE", " Set DTMF Tone Command to TRUE",
                                    " Set DTMF Threshold to High", " Set Off-Hook Power to Strongest",
                                    " Set Hook Detection Speed to 100 ms"},
                                   kMediaAudioNotice,
                                   kSucceeded}));
}

TEST_F(SettingCommand, ChangeTheFirmwareCannotTakeIsReportedAndTheOthersAreStillWritten) {
  MakeBench({.firmware_version = 0x300});
  RunAndCheck([](HeadlessDialog& d) {
    EXPECT_TRUE(d.Click(kSetToDefaultButton));
    EXPECT_TRUE(d.Click(kSettingsOkButton));
  });
  EXPECT_THAT(Writes(),
              ElementsAre(IdValue{7, 1}, IdValue{17, 2}, IdValue{5, 4}, IdValue{4, 3}, IdValue{10, 0}));
  EXPECT_EQ(Bench().Lines(),
            Join({{" Set Reverse TIP/RING to TRUE", " Device firmware 300 doesn't support.",
                   " Plesae update the firmware.", " Set DTMF Threshold to High",
                   " Set Off-Hook Power to Strongest", " Set Hook Detection Speed to 100 ms"},
                  kMediaAudioNotice,
                  kSucceeded}));
}

TEST_F(SettingCommand, WrittenSettingsReadBackAsTheyWereChosen) {
  RunAndCheck([](HeadlessDialog& d) {
    EXPECT_TRUE(d.Pick(kOffHookPowerList, 0));
    EXPECT_TRUE(d.Pick(kHookSpeedList, 0));
    EXPECT_TRUE(d.Pick(kEchoDepthList, 4));
    EXPECT_TRUE(d.Pick(kInputScalingList, 2));
    EXPECT_TRUE(d.Click(kRotaryFeatureCheck));
    EXPECT_TRUE(d.Click(kSettingsOkButton));
  });
  EXPECT_THAT(Writes(),
              ElementsAre(IdValue{18, 4}, IdValue{20, 1}, IdValue{5, 2}, IdValue{4, 0}, IdValue{19, 2}));
  EXPECT_EQ(Bench().Lines(), Join({{" Set Echo Cancel Depth Index to 4", " Set Rotary Feature to TRUE",
                                    " Set Off-Hook Power to Low", " Set Hook Detection Speed to 30 ms",
                                    " Set DTMF Input Scaling to Medium"},
                                   kSucceeded}));

  RunAndCheck([](HeadlessDialog& d) {
    EXPECT_EQ(d.Text(kOffHookPowerList), "Low");
    EXPECT_EQ(d.Text(kHookSpeedList), "30 ms");
    EXPECT_EQ(d.CurSel(kEchoDepthList), 4);
    EXPECT_EQ(d.Text(kInputScalingList), "Medium");
    EXPECT_EQ(d.Check(kRotaryFeatureCheck), 1);
    EXPECT_TRUE(d.Click(kSettingsCancelButton));
  });
}

TEST_F(SettingCommand, FailedWriteStopsTheWritesThatFollow) {
  Bench().Fault(FrameKind::SetParameter, ParameterId::EchoCancel, {.ignore = true});
  RunAndCheck([](HeadlessDialog& d) {
    EXPECT_TRUE(d.Click(kCallerIdCheck));
    EXPECT_TRUE(d.Click(kEchoCancelCheck));
    EXPECT_TRUE(d.Click(kDialtoneAfterCheck));
    EXPECT_TRUE(d.Click(kSettingsOkButton));
  });
  EXPECT_THAT(Writes(), ElementsAre(IdValue{1, 0}, IdValue{3, 0}, IdValue{3, 0}));
  EXPECT_THAT(Bench().Lines(), ElementsAre(" Set Caller ID to FALSE", " Set Echo Cancel to FALSE", " ",
                                           " Set parameters failed !!!!!", " Please try again", " "));
  EXPECT_EQ(Bench().sim.box.Settings().Value(1), 0);
  EXPECT_EQ(Bench().LinkStatus(), 6);
}

// A stop asked for between two writes ends them there: what was written stays, and is the result's; a stop
// before the first write is a cancel.
TEST_F(SettingCommand, AStopEndsTheWritesBetweenTwoOfThem) {
  struct Case {
    int writes_before_stop;
    SettingOutcome outcome;
    std::vector<ParameterId> written;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {0, SettingOutcome::Cancelled, {}, kCancelled},
      {1, SettingOutcome::Stopped, {ParameterId::CallerId}, {" Set Caller ID to FALSE"}},
      {2,
       SettingOutcome::Stopped,
       {ParameterId::CallerId, ParameterId::EchoCancel},
       {" Set Caller ID to FALSE", " Set Echo Cancel to FALSE"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.writes_before_stop);
    SettingsBench bench;
    ui::HeadlessHost dialogs;
    dialogs.Expect(kSettingsTemplate, [](HeadlessDialog& d) {
      EXPECT_TRUE(d.Click(kCallerIdCheck));
      EXPECT_TRUE(d.Click(kEchoCancelCheck));
      EXPECT_TRUE(d.Click(kMediaAudioCheck));
      EXPECT_TRUE(d.Click(kSettingsOkButton));
    });
    int asked = 0;
    const SettingResult result =
        RunSetting(bench.session, dialogs, [&] { return asked++ == c.writes_before_stop; });
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.written, c.written);
    EXPECT_EQ(bench.Lines(), c.lines);
    EXPECT_EQ(bench.FrameCount(FrameKind::SetParameter), c.written.size());
    EXPECT_TRUE(bench.sim.driver.AllClosed());
  }
}

TEST_F(SettingCommand, MediaAudioAloneIsWrittenLastAndItsAnswerIsNotAwaited) {
  for (const bool answered : {true, false}) {
    SettingsBench bench;
    if (!answered) {
      bench.Fault(FrameKind::SetParameter, ParameterId::MediaAudio, {.ignore = true});
    }
    ui::HeadlessHost dialogs;
    dialogs.Expect(kSettingsTemplate, [](HeadlessDialog& d) {
      EXPECT_TRUE(d.Click(kMediaAudioCheck));
      EXPECT_TRUE(d.Click(kSettingsOkButton));
    });
    RunSetting(bench.session, dialogs);
    EXPECT_EQ(bench.FrameCount(FrameKind::SetParameter), answered ? 1U : 2U);
    EXPECT_EQ(bench.Lines(), Join({kMediaAudioNotice, kSucceeded}));
  }
}

TEST_F(SettingCommand, UnavailableDtmfThresholdEndsTheCommandBeforeTheDialog) {
  Bench().sim.box.Settings().SetValue(17, kParameterUnavailable);
  RunAndCheck();
  EXPECT_THAT(ReadIds(), ElementsAre(1, 2, 3, 6, 7, 9, 10, 16, 17));
  EXPECT_THAT(Bench().Lines(), ElementsAre(" Can't get DTMF threshold !!!", " Read parameters error!!!",
                                           " Please try again."));
  EXPECT_THAT(host.Opened(), IsEmpty());
}

TEST_F(SettingCommand, UnavailableMeansNothingForOtherSettings) {
  Bench().sim.box.Settings().SetValue(13, kParameterUnavailable);
  RunAndCheck([](HeadlessDialog& d) {
    EXPECT_EQ(d.CurSel(kMicVolumeList), 2);
    EXPECT_TRUE(d.Click(kSettingsOkButton));
  });
  EXPECT_THAT(Writes(), IsEmpty());
}

TEST_F(SettingCommand, CallerIdGetsOneReadCallAndTheOthersTwo) {
  struct Case {
    ParameterId id;
    std::size_t frames;
    const char* line;
  };
  for (const Case c :
       {Case{ParameterId::CallerId, 10, " Can't get CID paramter !!!"},
        Case{ParameterId::DtmfInputScaling, 20, " Can't get DTMF Input Scaling paramter !!!"}}) {
    SettingsBench bench;
    bench.Fault(FrameKind::GetParameter, c.id, {.ignore = true});
    ui::HeadlessHost dialogs;
    RunSetting(bench.session, dialogs);
    std::size_t frames = 0;
    for (const sim::Frame& frame : bench.Frames(FrameKind::GetParameter)) {
      frames += frame.ParameterId() == static_cast<std::uint8_t>(c.id) ? 1 : 0;
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_THAT(bench.Lines(), ElementsAre(c.line, " Read parameters error!!!", " Please try again."));
    EXPECT_THAT(dialogs.Opened(), IsEmpty());
    EXPECT_TRUE(bench.sim.driver.AllClosed());
  }
}

TEST_F(SettingCommand, SecondReadCallRescuesASettingTheFirstCouldNotGet) {
  Bench().Fault(FrameKind::GetParameter, ParameterId::DialPlan, {.ignore = true}, 1, 10);
  RunAndCheck(kPressCancel);
  EXPECT_EQ(Bench().Lines(), kCancelled);
}

// A device value outside every list shows as no selection; that is not a setting, and it is not written back
// (as the byte 255) unless the user picks an item.
TEST_F(SettingCommand, ListWithoutSelectionIsNeverWrittenBack) {
  Bench().sim.box.Settings().SetValue(13, -5);
  RunAndCheck([](HeadlessDialog& d) {
    EXPECT_EQ(d.CurSel(kMicVolumeList), -1);
    EXPECT_TRUE(d.Type(kOffHookPowerList, "Loud"));
    EXPECT_TRUE(d.Click(kSettingsOkButton));
  });
  EXPECT_THAT(Writes(), IsEmpty());
  EXPECT_EQ(Bench().Lines(), kSucceeded);
  EXPECT_EQ(Bench().sim.box.Settings().Value(13), -5);

  RunAndCheck([](HeadlessDialog& d) {
    EXPECT_TRUE(d.Pick(kMicVolumeList, 1));
    EXPECT_TRUE(d.Click(kSettingsOkButton));
  });
  EXPECT_THAT(Writes(), ElementsAre(IdValue{13, 1}));
}

// What the command came to is its own value, whatever its log lines say.
TEST_F(SettingCommand, EachEndIsReportedWithTheSettingsWritten) {
  struct Case {
    const char* what;
    std::function<void(SettingsBench&)> box;
    std::function<void(HeadlessDialog&)> user;
    SettingOutcome outcome;
    std::vector<ParameterId> written;
  };
  const auto untick_caller_id_and_echo_cancel = [](HeadlessDialog& d) {
    EXPECT_TRUE(d.Click(kCallerIdCheck));
    EXPECT_TRUE(d.Click(kEchoCancelCheck));
    EXPECT_TRUE(d.Click(kSettingsOkButton));
  };
  const std::vector<Case> cases = {
      {"written",
       nullptr,
       untick_caller_id_and_echo_cancel,
       SettingOutcome::Written,
       {ParameterId::CallerId, ParameterId::EchoCancel}},
      {"nothing changed", nullptr, kPressOk, SettingOutcome::Written, {}},
      {"cancelled", nullptr, kPressCancel, SettingOutcome::Cancelled, {}},
      {"a write unanswered",
       [](SettingsBench& b) { b.Fault(FrameKind::SetParameter, ParameterId::EchoCancel, {.ignore = true}); },
       untick_caller_id_and_echo_cancel,
       SettingOutcome::WriteFailed,
       {ParameterId::CallerId, ParameterId::EchoCancel}},
      {"a setting unreadable",
       [](SettingsBench& b) { b.sim.box.Settings().SetValue(17, kParameterUnavailable); },
       nullptr,
       SettingOutcome::ReadFailed,
       {}},
      {"the port will not open",
       [](SettingsBench& b) { b.sim.driver.Faults(b.sim.port_name).open_error = platform::OpenError::Busy; },
       nullptr,
       SettingOutcome::PortNotReady,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeBench({});
    if (c.box) {
      c.box(Bench());
    }
    const SettingResult result = RunAndCheck(c.user);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.written, c.written);
  }
  MakeBench({.firmware_version = 0x1FF});
  EXPECT_EQ(RunAndCheck().outcome, SettingOutcome::NotSupported);
}

}  // namespace
}  // namespace tolvarine
