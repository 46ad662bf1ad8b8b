// --json: one document on standard output with the run's facts, the log on standard error.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/exit_codes.h"
#include "support/cli_fixture.h"
#include "support/system_parts.h"
#include "support/temporary_directory.h"

namespace tolvarine::cli {
namespace {

using ::testing::HasSubstr;

class JsonReport : public test_support::CliOnSimulatedBox {
 protected:
  explicit JsonReport(sim::BoxConfig config = {.firmware_version = 0x600})
      : CliOnSimulatedBox(std::move(config)) {}

  // Standard output must be one JSON document and nothing else.
  nlohmann::json Report() {
    nlohmann::json report;
    EXPECT_NO_THROW(report = nlohmann::json::parse(out_.str())) << out_.str();
    return report;
  }
};

TEST_F(JsonReport, CheckGivesThePortAndVersionsAndTheLogGoesToStandardError) {
  EXPECT_EQ(Run({"check", "--json"}), kExitSuccess);
  const nlohmann::json report = Report();
  EXPECT_EQ(report["command"], "check");
  EXPECT_EQ(report["exit_code"], 0);
  EXPECT_EQ(report["check"], nlohmann::json({{"found", true},
                                             {"port", "COM5"},
                                             {"firmware_version", "600"},
                                             {"carried_version", "704"},
                                             {"update_advised", true}}));
  EXPECT_THAT(err_.str(), HasSubstr(" Device Firmware Version = 600"));
}

TEST_F(JsonReport, NoBoxIsAFactToo) {
  EXPECT_EQ(Run({"settings", "--json", "--port", "COM7"}), kExitFailed);
  const nlohmann::json report = Report();
  EXPECT_EQ(report["exit_code"], 1);
  EXPECT_EQ(report["check"]["found"], false);
  EXPECT_TRUE(report["check"]["port"].is_null());
  EXPECT_FALSE(report.contains("settings"));
}

TEST_F(JsonReport, SettingsGiveEachFieldsValueTextAndWhetherItCanChange) {
  sim_.box.Settings().SetValue(5, 80);  // off-hook power level 80: Strongest
  EXPECT_EQ(Run({"settings", "--json", "--set", "callerid=0"}), kExitSuccess);
  const nlohmann::json report = Report();
  ASSERT_EQ(report["settings"].size(), 18U);
  EXPECT_EQ(report["settings"]["offhook_pwr_index"],
            nlohmann::json({{"value", 4}, {"text", "Off-Hook Power: Strongest"}, {"changeable", true}}));
  EXPECT_EQ(report["settings"]["a2dp"]["changeable"], false);
  EXPECT_EQ(report["settings"]["callerid"]["value"], 1);  // as read, before the change
  EXPECT_EQ(report["written"], true);
  EXPECT_THAT(err_.str(), HasSubstr("[x] Caller ID"));  // the dialog as shown, for people
}

TEST_F(JsonReport, UpdateGivesItsOutcomePassesAndTheAddressKept) {
  test_support::StandardInputFromNull input;
  EXPECT_EQ(Run({"update", "--json", "--yes"}), kExitSuccess);
  const nlohmann::json update = Report()["update"];
  EXPECT_EQ(update["outcome"], "done");
  EXPECT_EQ(update["passes"], 1);
  EXPECT_EQ(update["bt_address_from"], "box");
  EXPECT_EQ(update["bt_address"], "06:04:0B:00:05:3C");  // the simulated box's own, kept

  out_.str("");
  EXPECT_EQ(Run({"update", "--json"}), kExitCancelled);  // no terminal to ask: cancelled
  EXPECT_EQ(
      Report()["update"],
      nlohmann::json(
          {{"outcome", "cancelled"}, {"passes", 0}, {"bt_address", nullptr}, {"bt_address_from", nullptr}}));
}

// The state directory of one user of the machine, for the runs one after another.
class KeptIn final : public platform::StateDirectory {
 public:
  explicit KeptIn(std::filesystem::path path) : path_(std::move(path)) {}
  [[nodiscard]] std::optional<std::filesystem::path> Path() const override { return path_; }

 private:
  std::filesystem::path path_;
};

// Where the written address came from, in three words: the box's record, the copy the machine kept from a cut
// update of the box, or assigned.
TEST_F(JsonReport, UpdateSaysWhereTheAddressCameFrom) {
  const test_support::TemporaryDirectory state;
  const KeptIn state_directory(state.Path());
  state_directory_ = &state_directory;
  shared_files_ = &test_support::SystemTextFiles();
  test_support::StandardInputFromNull input;
  const auto update_after = [this](const std::vector<sim::FrameFaultRule>& faults) {
    sim_.box.Faults().rules = faults;
    out_.str("");
    Run({"update", "--json", "--yes"});
    return Report()["update"];
  };

  // Cut after the erase: every pass fails at its first block, and the address stays on this machine.
  const nlohmann::json cut =
      update_after({{.match = {.kind = sim::FrameKind::FlashWriteBlock}, .fault = {.ignore = true}}});
  EXPECT_EQ(cut["outcome"], "failed");
  EXPECT_TRUE(cut["bt_address_from"].is_null());

  const nlohmann::json kept = update_after({});
  EXPECT_EQ(kept["outcome"], "done");
  EXPECT_EQ(kept["bt_address_from"], "kept");
  EXPECT_EQ(kept["bt_address"], "06:04:0B:00:05:3C");

  EXPECT_EQ(update_after({})["bt_address_from"], "box");

  // A record that never comes: after five passes the address is made up.
  const nlohmann::json assigned =
      update_after({{.match = {.kind = sim::FrameKind::FlashReadBlock}, .fault = {.ignore = true}}});
  EXPECT_EQ(assigned["outcome"], "done");
  EXPECT_EQ(assigned["bt_address_from"], "assigned");
}

// What kept the box's port from the run: its sentences on standard error, its facts under "port_problem". A
// port that merely did not answer while the box was found elsewhere is not worth a word.
TEST_F(JsonReport, APortProblemIsToldOnStandardErrorAndAsAnObject) {
  const platform::PortHolder screen{.kind = platform::PortHolder::Kind::Program, .name = "screen", .pid = 7};
  sim_.driver.AddBusyPort("COM1");
  sim_.registry.AddPort("COM1");
  EXPECT_EQ(Run({"check", "--json"}), kExitSuccess);
  EXPECT_FALSE(Report().contains("port_problem"));
  EXPECT_THAT(err_.str(), ::testing::Not(HasSubstr("tolvarine-cli: ")));

  out_.str("");
  err_.str("");
  sim_.driver.Faults("COM5").claimed_by = screen;
  EXPECT_EQ(Run({"update", "--json", "--yes", "--port", "COM5"}), kExitFailed);
  const nlohmann::json report = Report();
  const std::string port = *sim_.driver.DevicePath("COM5");
  EXPECT_EQ(report["port_problem"]["kind"], "busy");
  EXPECT_EQ(report["port_problem"]["port"], port);
  EXPECT_EQ(report["port_problem"]["holders"],
            nlohmann::json::parse(R"([{"kind": "program", "name": "screen", "pid": 7, "claimed": false}])"));
  EXPECT_EQ(report["port_problem"]["message"][0],
            "screen (pid 7) has " + port + " open; close it and try again.");
  EXPECT_THAT(err_.str(),
              HasSubstr("tolvarine-cli: screen (pid 7) has " + port + " open; close it and try again.\n"));
  EXPECT_FALSE(report.contains("port_problems")) << "one port, one problem";
}

// A command line the program refuses is reported too, in the document's usual shape, before any port is
// touched: what the parser refuses, what a command's own options refuse, a port no system names.
TEST_F(JsonReport, UsageErrorsAreReportedWithTheirExitCode) {
  struct Case {
    std::vector<std::string> args;
    nlohmann::json command;
    const char* said;
  };
  const Case cases[] = {
      {{"--json", "frobnicate"}, nullptr, "subcommand"},
      {{"trace", "--json", "--seconds", "-1"}, "trace", "must be 0 or more"},
      {{"settings", "--json", "--set", "loudness=3"}, "settings", "loudness"},
      {{"check", "--json", "--bogus"}, "check", "--bogus"},
      {{"update", "--json", "--port"}, "update", "--port"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    out_.str("");
    EXPECT_EQ(Run(c.args), kExitUsage);
    const nlohmann::json report = Report();
    EXPECT_EQ(report["command"], c.command);
    EXPECT_THAT(report["usage_error"].get<std::string>(), HasSubstr(c.said));
    EXPECT_EQ(report["exit_code"], kExitUsage);
  }
  EXPECT_THAT(sim_.driver.OpenAttempts(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace tolvarine::cli
