#include "cli/cli_runner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/exit_codes.h"
#include "sim/sim_bench.h"
#include "support/cli_fixture.h"

namespace tolvarine::cli {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// tolvarine-cli on a simulated machine with comm-port names: a box on COM5, which the port list names.
class CliRun : public test_support::CliOnSimulatedBox {
 protected:
  explicit CliRun(sim::BoxConfig config = {})
      : CliOnSimulatedBox(std::move(config), sim::WindowsPortNaming()) {}
};

const std::vector<std::string> kFoundOnCom5 = {" Search Device ...", "      Check COM5",
                                               "      Port check done, return 1", " Found device on COM5"};
const std::vector<std::string> kLatestAdvice = {" ", " You have the latest or newer version.",
                                                " Click \"Update\" to overwrite.",
                                                " Click \"Setting\" to set parameters.", " "};

std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

TEST_F(CliRun, CheckPrintsTheMessageLogLineByLineAndSucceedsWhenTheVersionIsRead) {
  EXPECT_EQ(Run({"check"}), kExitSuccess);
  EXPECT_THAT(
      OutLines(),
      ElementsAreArray(Concat({kFoundOnCom5,
                               {" Device Firmware Version = 704", " Available Firmware for update = 704"},
                               kLatestAdvice})));
  EXPECT_EQ(err_.str(), "");
  EXPECT_TRUE(sim_.driver.AllClosed());
}

TEST_F(CliRun, PortOptionMakesThatPortTheOnlyOneProbed) {
  sim_.driver.AddSilentPort("COM1");
  sim_.registry.AddPort("COM1");  // listed, and silent: the search without --port would try it first

  EXPECT_EQ(Run({"check", "--port", "COM5"}), kExitSuccess);
  EXPECT_THAT(OutLines(), ::testing::IsSupersetOf(kFoundOnCom5));
  for (const std::string& path : sim_.driver.OpenAttempts()) {
    EXPECT_EQ(path, "\\\\.\\COM5");
  }
}

TEST_F(CliRun, NamedPortWithoutBoxEndsTheSearchAfterItsLinesWithoutScanning) {
  EXPECT_EQ(Run({"check", "--port", "COM7"}), kExitFailed);
  EXPECT_THAT(OutLines(), ElementsAre(" Search Device ...", "      Check COM7", "      Can't open port !!!!",
                                      " Can't find device.", " COM port may be used by others.",
                                      " Scan all possible COM ports.....", " Can't find device.", " ",
                                      " Please check device connection.", " "));
  EXPECT_THAT(sim_.driver.OpenAttempts(), ElementsAre("\\\\.\\COM7"));
}

class CliRunUnreadableVersion : public CliRun {
 protected:
  static sim::BoxConfig Config() {
    sim::BoxConfig config;
    config.faults.rules.push_back({.match = {.kind = sim::FrameKind::GetVersion}, .fault = {.ignore = true}});
    return config;
  }
  CliRunUnreadableVersion() : CliRun(Config()) {}
};

TEST_F(CliRunUnreadableVersion, CheckFailsWhenTheBoxIsFoundButItsVersionCannotBeRead) {
  EXPECT_EQ(Run({"check"}), kExitFailed);
  EXPECT_THAT(OutLines(), ::testing::Contains(" Can't get device firmware version number !!!"));
}

TEST_F(CliRun, UsageErrorsTouchNoPort) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate"},
      {"check", "--bogus"},
      {"check", "extra"},
      {"check", "--port"},
      {"check", "--port", "COM123456789012345678"},  // no device path this long
      {"settings", "--set", "loudness=3"},
      {"settings", "--set", "callerid"},
  };
  for (const auto& args : cases) {
    err_.str("");
    EXPECT_EQ(Run(args), kExitUsage) << ::testing::PrintToString(args);
    EXPECT_NE(err_.str(), "") << ::testing::PrintToString(args);
  }
  EXPECT_THAT(sim_.driver.OpenAttempts(), IsEmpty());
  EXPECT_EQ(out_.str(), "");
}

TEST_F(CliRun, HelpListsTheExitCodesAndVersionNamesTheProgram) {
  EXPECT_EQ(Run({"--help"}), kExitSuccess);
  EXPECT_THAT(out_.str(), HasSubstr("0  success"));
  EXPECT_THAT(out_.str(), HasSubstr("3  cancelled"));
  out_.str("");
  for (const std::string name : {"check", "update", "settings", "trace", "ports"}) {
    out_.str("");
    EXPECT_EQ(Run({name, "--help"}), kExitSuccess);
    EXPECT_THAT(out_.str(), HasSubstr("--json"));
    EXPECT_THAT(out_.str(), HasSubstr("Example")) << name;
    EXPECT_THAT(out_.str(), HasSubstr("  tolvarine-cli " + name)) << name;
    // The machine's ports need no box, so no port to name.
    EXPECT_EQ(out_.str().find("--port PATH") != std::string::npos, name != "ports") << name;
  }
  out_.str("");
  EXPECT_EQ(Run({"--version"}), kExitSuccess);
  EXPECT_EQ(out_.str(), "Tolvarine Utility Application 0.2.0.6\n");
  EXPECT_THAT(sim_.driver.OpenAttempts(), IsEmpty());
}

TEST_F(CliRun, PortsListsWhatTheSearchTriesAndOpensNothingUnlessAskedToProbe) {
  sim_.registry.AddPort("COM1");
  sim_.driver.AddSilentPort("COM1");
  EXPECT_EQ(Run({"ports"}), kExitSuccess);
  EXPECT_EQ(out_.str(), "COM5\nCOM1\n");
  EXPECT_THAT(err_.str(), HasSubstr("the search scans COM1 to COM255"));
  EXPECT_THAT(sim_.driver.OpenAttempts(), IsEmpty());

  out_.str("");
  EXPECT_EQ(Run({"ports", "--probe"}), kExitSuccess);
  EXPECT_EQ(out_.str(), "COM5 box=yes\nCOM1 box=no\n");
  EXPECT_TRUE(sim_.driver.AllClosed());
}

class CliRunSettings : public CliRun {
 protected:
  CliRunSettings() : CliRun({.firmware_version = 0x600}) {}

  [[nodiscard]] std::vector<std::pair<int, int>> ParameterWrites() const {
    std::vector<std::pair<int, int>> writes;
    for (const sim::FrameRecord& record : sim_.box.FrameLog()) {
      if (record.frame.kind == sim::FrameKind::SetParameter) {
        writes.emplace_back(record.frame.ParameterId(), record.frame.ParameterValue());
      }
    }
    return writes;
  }
};

TEST_F(CliRunSettings, SettingsRunAfterTheCheckAndWriteWhatWasAsked) {
  EXPECT_EQ(Run({"settings", "--set", "callerid=0"}), kExitSuccess);
  EXPECT_THAT(ParameterWrites(), ElementsAre(std::pair(1, 0)));
  const std::vector<std::string> lines = OutLines();
  ASSERT_GE(lines.size(), 4U);
  EXPECT_EQ(lines[0], " Search Device ...");
  EXPECT_THAT(std::vector(lines.end() - 4, lines.end()),
              ElementsAre(" Set Caller ID to FALSE", " ", " Set parameters successfully", " "));
  // The settings as the dialog showed them, before the writes.
  EXPECT_THAT(out_.str(), HasSubstr("[x] Caller ID"));
  EXPECT_LT(out_.str().find("[x] Caller ID"), out_.str().find(" Set Caller ID to FALSE"));
}

TEST_F(CliRunSettings, SettingsOnlyShownWhenNothingIsAsked) {
  EXPECT_EQ(Run({"settings"}), kExitSuccess);
  EXPECT_THAT(ParameterWrites(), IsEmpty());
  EXPECT_THAT(OutLines(), ::testing::Contains(" Set parameters cancelled"));
}

TEST_F(CliRunSettings, SettingsFailWhenTheDialogCannotMakeTheChange) {
  EXPECT_EQ(Run({"settings", "--set", "a2dp=0"}), kExitFailed);  // disabled on this firmware
  EXPECT_THAT(ParameterWrites(), IsEmpty());
  EXPECT_THAT(err_.str(), HasSubstr("a2dp"));
}

TEST_F(CliRun, CommandsDoNotRunWhenTheCheckFindsNoBox) {
  EXPECT_EQ(Run({"settings", "--port", "COM7", "--set", "callerid=0"}), kExitFailed);
  EXPECT_THAT(OutLines().back(), " ");
  EXPECT_THAT(OutLines(), ::testing::Not(::testing::Contains(::testing::HasSubstr("Set"))));
  EXPECT_THAT(out_.str(), ::testing::Not(HasSubstr("Caller ID")));
}

class CliRunUpdate : public CliRun {
 protected:
  static sim::BoxConfig Config(std::optional<std::size_t> deaf_after) {
    sim::BoxConfig config{.firmware_version = 0x600};
    config.faults.stop_answering_after_frame = deaf_after;
    return config;
  }
  explicit CliRunUpdate(std::optional<std::size_t> deaf_after = std::nullopt) : CliRun(Config(deaf_after)) {}

  [[nodiscard]] bool BootLoaderHeardAnything() const {
    for (const sim::FrameRecord& record : sim_.box.FrameLog()) {
      if (record.frame.IsHci() && record.frame.kind != sim::FrameKind::LinkCheck) {
        return true;
      }
    }
    return false;
  }

  test_support::StandardInputFromNull input_;
};

TEST_F(CliRunUpdate, UpdateWithYesProgramsTheBoxAndShowsTheResult) {
  EXPECT_EQ(Run({"update", "--yes"}), kExitSuccess);
  sim_.clock.Sleep(std::chrono::seconds(1));  // the box restarts into its new firmware
  EXPECT_EQ(sim_.BoxNow().RunningVersion(), 0x704);
  EXPECT_THAT(err_.str(), HasSubstr("Update firmware will clear all paired Bluetooth devices"));
  EXPECT_THAT(out_.str(), HasSubstr("Firmware update done. Please re-pair device."));
  EXPECT_LT(out_.str().find(" Success "), out_.str().find("Firmware update done."));
}

TEST_F(CliRunUpdate, UpdateWithoutYesIsCancelledBeforeTheBoxIsTouched) {
  EXPECT_EQ(Run({"update"}), kExitCancelled);
  EXPECT_EQ(OutLines().back(), " Firmware update cancelled");
  EXPECT_FALSE(BootLoaderHeardAnything());
}

class CliRunFailingUpdate : public CliRunUpdate {
 protected:
  CliRunFailingUpdate() : CliRunUpdate(2) {}  // deaf after the check's probe and version query
};

TEST_F(CliRunFailingUpdate, UpdateThatGivesUpFails) {
  EXPECT_EQ(Run({"update", "--yes"}), kExitFailed);
  EXPECT_THAT(out_.str(), HasSubstr("Update failed. Please unplug the device and try again."));
}

class CliRunOldFirmware : public CliRun {
 protected:
  CliRunOldFirmware() : CliRun({.firmware_version = 0x150}) {}
};

TEST_F(CliRunOldFirmware, SettingsFailWhenTheFirmwareHasNone) {
  EXPECT_EQ(Run({"settings"}), kExitFailed);
  EXPECT_THAT(OutLines(), ::testing::Contains(" Setting is not supported in this version."));
}

}  // namespace
}  // namespace tolvarine::cli
