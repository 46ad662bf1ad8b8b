#include "link/device_search.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/session_fixture.h"

namespace tolvarine {
namespace {

using test_support::SessionFixture;
using testing::ElementsAre;
using testing::ElementsAreArray;
using LogLines = std::vector<std::string>;

// A machine with comm-port names whose registry lists `ports` in order; the box sits on `box_port` (which
// need not be listed).
struct SearchFixture : SessionFixture {
  SearchFixture(std::string box_port, const LogLines& ports, sim::BoxConfig config = {})
      : SessionFixture(std::move(config), std::move(box_port), sim::WindowsPortNaming()) {
    sim.registry = sim::SimPortRegistry(sim::WindowsPortNaming().scan_names());
    for (const std::string& port : ports) {
      sim.registry.AddPort(port);
    }
  }
  bool OpenAnywhere() { return !sim.driver.AllClosed() || session.Link().IsOpen(); }
};

TEST(FindDevice, ChecksListedPortsInOrderAndStopsAtTheBox) {
  SearchFixture f("COM5", {"COM1", "COM5", "COM6"});
  f.sim.driver.AddSilentPort("COM1");

  EXPECT_TRUE(FindDevice(f.session));
  EXPECT_THAT(f.Lines(),
              ElementsAre(" Search Device ...", "      Check COM1", "      Port check done, return 0",
                          "      Check COM5", "      Port check done, return 1", " Found device on COM5"));
  EXPECT_EQ(f.session.Link().PortName(), "COM5");
  EXPECT_FALSE(f.OpenAnywhere());
  // The silent port cost two probes, the restart pair at both rates, and two probes more.
  EXPECT_EQ(f.sim.driver.WriteLog("COM1").size(), 4u + 8u);
}

TEST(FindDevice, ScansSilentlyWhenTheRegistryListsNothing) {
  SearchFixture f("COM12", {});
  EXPECT_TRUE(FindDevice(f.session));
  EXPECT_THAT(f.Lines(), ElementsAre(" Search Device ...", " No COM port available.",
                                     " Scan all possible COM ports.....", " Found device on COM12"));
  EXPECT_EQ(f.session.Link().PortName(), "COM12");
  EXPECT_EQ(f.sim.driver.OpenAttempts().size(), 12u);  // COM1 to COM11 are absent and fail at once
}

TEST(FindDevice, NotesWhyTheRegistryCouldNotBeUsed) {
  struct Case {
    platform::PortListing::Status status;
    const char* note;
  } cases[] = {{platform::PortListing::Status::KeyMissing, " Can't find comm port registry key"},
               {platform::PortListing::Status::QueryFailed, " Can't query comm port information"}};
  for (const Case& c : cases) {
    SearchFixture f("COM2", {"COM2"});
    f.sim.registry.SetStatus(c.status);
    EXPECT_TRUE(FindDevice(f.session));
    EXPECT_THAT(f.Lines(), ElementsAre(" Search Device ...", c.note, " Scan all possible COM ports.....",
                                       " Found device on COM2"));
  }
}

TEST(FindDevice, TriesPortNamesOfEveryLength) {
  SearchFixture f("COM100", {"COM3", "COM10", "COM100"});
  f.sim.driver.AddSilentPort("COM3");
  f.sim.driver.AddSilentPort("COM10");
  EXPECT_TRUE(FindDevice(f.session));
  const std::vector<std::string>& opened = f.sim.driver.OpenAttempts();
  EXPECT_EQ(std::count(opened.begin(), opened.end(), R"(\\.\COM3)"), 1);
  EXPECT_EQ(std::count(opened.begin(), opened.end(), R"(\\.\COM10)"), 1);
  EXPECT_EQ(opened.back(), R"(\\.\COM100)");
  EXPECT_EQ(f.session.Link().PortName(), "COM100");
}

TEST(FindDevice, FindsABoxThatAnswersOnlyAfterARestart) {
  SearchFixture f("COM4", {"COM4"}, {.silent_until_restart = true});
  EXPECT_TRUE(FindDevice(f.session));
  EXPECT_THAT(f.Lines(), ElementsAre(" Search Device ...", "      Check COM4",
                                     "      Port check done, return 1", " Found device on COM4"));
  EXPECT_EQ(f.sim.BoxNow().RestartCount(), 1u);
}

TEST(FindDevice, APortWhoseTimeoutsFailIsClosedAndTheNextOneProbed) {
  SearchFixture f("COM5", {"COM2", "COM5"});
  f.sim.driver.AddSilentPort("COM2");
  f.sim.driver.Faults("COM2").set_timeouts_fails = true;
  EXPECT_TRUE(FindDevice(f.session));
  EXPECT_THAT(f.Lines(),
              ElementsAre(" Search Device ...", "      Check COM2", "    Error! in Setting Time Outs",
                          "      Can't set parameters !!!!", "      Check COM5",
                          "      Port check done, return 1", " Found device on COM5"));
  EXPECT_FALSE(f.sim.driver.IsOpen("COM2"));
}

TEST(FindDevice, NothingFoundLeavesThePortNameAsItWas) {
  SearchFixture f("NOWHERE", {"COM1"});
  f.sim.driver.AddSilentPort("COM1");
  f.sim.driver.AddBusyPort("COM2");
  f.session.Link().SetPortName("COM77");

  EXPECT_FALSE(FindDevice(f.session));
  const LogLines& lines = f.Lines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_THAT(LogLines(lines.end() - 4, lines.end()),
              ElementsAre(" Can't find device.", " COM port may be used by others.",
                          " Scan all possible COM ports.....", " Can't find device."));
  EXPECT_EQ(f.session.Link().PortName(), "COM77");
  EXPECT_FALSE(f.OpenAnywhere());
}

TEST(FindDevice, RegistryDataOfAnyShapeIsRefusedOrTrimmedNeverOverflowing) {
  SearchFixture f("COM5", {});
  f.sim.registry.AddUnreadableValue();
  f.sim.registry.AddValue("");
  f.sim.registry.AddValue(std::string(300, 'C'));
  f.sim.registry.AddValue(std::string("COM5\0junk after the name", 24));

  EXPECT_TRUE(FindDevice(f.session));
  EXPECT_THAT(f.Lines(),
              ElementsAreArray<std::string>(
                  {" Search Device ...", "      Check ", "      Can't open port !!!!",
                   "      Check " + std::string(243, 'C'), "      Can't open port !!!!", "      Check COM5",
                   "      Port check done, return 1", " Found device on COM5"}));
  EXPECT_EQ(f.session.Link().PortName(), "COM5");
}

// What kept ports from the search is kept only when the box was not found: then each listed port's cause,
// but not the names of the scan that no port has. Only the box's port stays claimed.
TEST(FindDevice, KeepsTheCauseOfEachPortOnlyWhenNoneAnswersAndTheClaimOnlyOfTheBoxsPort) {
  const platform::PortHolder holder{.kind = platform::PortHolder::Kind::Program, .name = "screen", .pid = 7};
  for (const bool box_answers : {true, false}) {
    SCOPED_TRACE(box_answers);
    SearchFixture f("COM5", {"COM1", "COM2", "COM3", "COM5"});
    f.sim.driver.AddBusyPort("COM1");
    f.sim.driver.AddSilentPort("COM2");
    f.sim.driver.AddSilentPort("COM3");
    f.sim.driver.Faults("COM3").claimed_by = holder;
    if (!box_answers) {
      f.sim.driver.Faults("COM5").open_error = platform::OpenError::AccessDenied;
    }

    EXPECT_EQ(FindDevice(f.session), box_answers);
    std::vector<std::pair<std::string, platform::PortProblemKind>> problems;
    for (const platform::PortProblem& problem : f.session.Link().Problems()) {
      problems.emplace_back(problem.port, problem.kind);
    }
    if (box_answers) {
      EXPECT_THAT(problems, testing::IsEmpty());
      EXPECT_EQ(f.sim.driver.Port("COM5").claims, 1);
    } else {
      EXPECT_THAT(
          problems,
          ElementsAre(std::pair{std::string(R"(\\.\COM1)"), platform::PortProblemKind::Busy},
                      std::pair{std::string(R"(\\.\COM3)"), platform::PortProblemKind::Busy},
                      std::pair{std::string(R"(\\.\COM5)"), platform::PortProblemKind::NoPermission}));
      EXPECT_EQ(f.sim.driver.Port("COM5").claims, 0);
    }
    EXPECT_EQ(f.sim.driver.Port("COM1").claims + f.sim.driver.Port("COM2").claims, 0);
    EXPECT_THAT(f.sim.driver.WriteLog("COM3"), testing::IsEmpty()) << "a claimed port gets no byte";
  }
}

}  // namespace
}  // namespace tolvarine
