// tolvarine-cli doctor on a simulated machine with comm-port names: the box on COM5, other ports as each
// case sets them up, and a survey that tells of one port taker.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "cli/exit_codes.h"
#include "platform/utf8_path.h"
#include "sim/sim_bench.h"
#include "support/temporary_directory.h"

namespace tolvarine::cli {
namespace {

using ::testing::HasSubstr;

// A system with one program that takes COM7 whenever it runs.
class OneTakerSurvey final : public platform::SystemSurvey {
 public:
  std::string SystemVersion() override { return "TestOS 1.0"; }
  std::vector<platform::PortTaker> PortTakers() override {
    return {{.name = "PortGrabber", .running = true}};
  }
  platform::PortSurroundings Surroundings(const std::string& port_name,
                                          const platform::PortDetails&) override {
    const bool takes = port_name == "COM7";
    return {.takers = {{.name = "PortGrabber",
                        .would_take = takes,
                        .reason = takes ? "runs and takes this port" : "runs and leaves this port alone",
                        .advice = takes ? "Stop PortGrabber." : ""}},
            .latency_timer_ms = port_name == "COM5" ? std::optional<unsigned>(16) : std::nullopt};
  }
};

const platform::PortDetails kUsbAdapter{.usb_id = "0403:6001", .serial_number = "TV0012345"};

class CliDoctor : public ::testing::Test {
 protected:
  CliDoctor() { Reset(); }

  // A machine afresh: the box on COM5, nothing listed.
  void Reset() {
    sim_ = std::make_unique<sim::SimulatedSetup>(sim::BoxConfig{}, "COM5", sim::WindowsPortNaming());
    registry_ = sim::SimPortRegistry(std::vector<std::string>{});
    out_.str("");
    err_.str("");
  }
  void List(const std::string& name, const platform::PortDetails& details) {
    registry_.AddPort(name);
    registry_.SetDetails(name, details);
  }

  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"tolvarine-cli", "doctor"});
    std::vector<const char*> argv;
    for (const std::string& arg : args) {
      argv.push_back(arg.c_str());
    }
    platform::SystemParts platform{
        .driver = sim_->driver, .registry = registry_, .clock = sim_->clock, .survey = &survey_};
    return RunCli(static_cast<int>(argv.size()), argv.data(), platform, out_, err_);
  }
  nlohmann::json Report() { return nlohmann::json::parse(out_.str()); }

  std::unique_ptr<sim::SimulatedSetup>
      sim_;  // its driver has the box on COM5; the machine's list is registry_
  sim::SimPortRegistry registry_{std::vector<std::string>{}};
  OneTakerSurvey survey_;
  std::ostringstream out_;
  std::ostringstream err_;
};

const platform::PortHolder kPicocom{
    .kind = platform::PortHolder::Kind::Program, .name = "picocom", .pid = 4242};

TEST_F(CliDoctor, TheExitCodeSaysWhetherAPortTheBoxMayBeOnIsUsableAndNoByteIsSent) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, platform::PortDetails>> listed;
    std::function<void(sim::VirtualSerialDriver&)> machine;
    std::vector<std::string> args;
    int exit_code;
    const char* verdict;
  };
  const auto nothing_more = [](sim::VirtualSerialDriver&) {};
  const Case cases[] = {
      {"the box's USB adapter opens",
       {{"COM1", {}}, {"COM5", kUsbAdapter}},
       nothing_more,
       {},
       kExitSuccess,
       "port_usable"},
      {"a port with no USB device behind it is no place for the box",
       {{"COM5", {}}},
       nothing_more,
       {},
       kExitNoPort,
       "no_port"},
      {"nothing is listed", {}, nothing_more, {}, kExitNoPort, "no_port"},
      {"the only USB adapter is held",
       {{"COM5", {}}, {"COM7", kUsbAdapter}},
       [](sim::VirtualSerialDriver& driver) { driver.AddBusyPort("COM7"); },
       {},
       kExitNoPortUsable,
       "no_port_usable"},
      {"another program claimed the port, though it has it closed now",
       {{"COM5", kUsbAdapter}},
       [](sim::VirtualSerialDriver& driver) {
         driver.Faults("COM5").claimed_by = platform::PortHolder{
             .kind = platform::PortHolder::Kind::Program, .name = "picocom", .pid = 4242, .claimed = true};
       },
       {},
       kExitNoPortUsable,
       "no_port_usable"},
      {"another program has the port open without a claim",
       {{"COM5", kUsbAdapter}},
       [](sim::VirtualSerialDriver& driver) { driver.Faults("COM5").open_without_claim = kPicocom; },
       {},
       kExitNoPortUsable,
       "no_port_usable"},
      {"--port names the box's port", {}, nothing_more, {"--port", "COM5"}, kExitSuccess, "port_usable"},
      {"--port names an absent port",
       {{"COM5", kUsbAdapter}},
       nothing_more,
       {"--port", "COM9"},
       kExitNoPort,
       "no_port"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    for (const auto& [name, details] : c.listed) {
      List(name, details);
    }
    c.machine(sim_->driver);
    std::vector<std::string> args = c.args;
    args.push_back("--json");
    EXPECT_EQ(Run(args), c.exit_code) << err_.str();
    const nlohmann::json report = Report();
    EXPECT_EQ(report["doctor"]["verdict"], c.verdict);
    EXPECT_EQ(report["exit_code"], c.exit_code);
    EXPECT_TRUE(sim_->driver.AllClosed());
    EXPECT_EQ(sim_->driver.Port("COM5").claims, 0);
    EXPECT_TRUE(sim_->driver.WriteLog("COM5").empty());
  }
}

TEST_F(CliDoctor, SaysForEachPortWhatItIsWhetherItOpensWhoHoldsItWhatWouldTakeItAndWhatToDo) {
  List("COM5", kUsbAdapter);
  List("COM7", {.device = "\\Device\\VCP1", .usb_id = "1a86:7523"});
  sim_->driver.AddSilentPort("COM7");
  sim_->driver.Faults("COM7").open_without_claim = kPicocom;

  EXPECT_EQ(Run({}), kExitSuccess);
  EXPECT_EQ(
      out_.str(),
      "Tolvarine Utility Application 0.2.0.6\n"
      "System: TestOS 1.0\n"
      "Programs that take serial ports: PortGrabber runs\n"
      "\n"
      "COM5\n"
      "  USB: 0403:6001, serial number TV0012345\n"
      "  the box may be on it: yes, it is a USB device\n"
      "  opens: yes, for this user (closed again at once, nothing sent)\n"
      "  latency timer: 16 ms (this program asks the driver for low latency while it has the port open)\n"
      "  PortGrabber: runs and leaves this port alone\n"
      "\n"
      "COM7\n"
      "  device: \\Device\\VCP1\n"
      "  USB: 1a86:7523\n"
      "  the box may be on it: yes, it is a USB device\n"
      "  opens: not tried while another program has it open\n"
      "  problem: picocom (pid 4242) has \\\\.\\COM7 open; close it and try again.\n"
      "  PortGrabber: runs and takes this port\n"
      "  to do: Stop PortGrabber.\n"
      "\n"
      "Result: a port the box may be on is usable: COM5\n");
  // Opening it would have changed the other program's line settings.
  EXPECT_THAT(sim_->driver.OpenAttempts(), ::testing::Not(::testing::Contains("\\\\.\\COM7")));
}

TEST_F(CliDoctor, JsonGivesEachPortsFactsProblemAndTakers) {
  List("COM7", kUsbAdapter);
  sim_->driver.AddBusyPort("COM7");

  EXPECT_EQ(Run({"--json"}), kExitNoPortUsable);
  const nlohmann::json doctor = Report()["doctor"];
  EXPECT_EQ(doctor["program"], "Tolvarine Utility Application 0.2.0.6");
  EXPECT_EQ(doctor["system"], "TestOS 1.0");
  EXPECT_EQ(doctor["port_takers"], nlohmann::json::parse(R"([{"name": "PortGrabber", "running": true}])"));
  ASSERT_EQ(doctor["ports"].size(), 1U);
  const nlohmann::json& port = doctor["ports"][0];
  EXPECT_EQ(port["name"], "COM7");
  EXPECT_EQ(port["device_path"], "\\\\.\\COM7");
  EXPECT_EQ(port["usb_id"], "0403:6001");
  EXPECT_EQ(port["serial_number"], "TV0012345");
  EXPECT_EQ(port["box_may_be_here"], true);
  EXPECT_EQ(port["opens"], false);
  EXPECT_EQ(port["usable"], false);
  EXPECT_EQ(port["port_problem"]["kind"], "busy");
  EXPECT_EQ(port["port_problem"]["port"], "\\\\.\\COM7");
  EXPECT_EQ(port["latency_timer_ms"], nullptr);
  EXPECT_EQ(port["port_takers"][0]["would_take"], true);
  EXPECT_EQ(port["advice"], nlohmann::json::array({"Stop PortGrabber."}));
  // With --json the findings for people go to standard error.
  EXPECT_THAT(err_.str(), HasSubstr("Result: no port the box may be on is usable"));
}

TEST_F(CliDoctor, ANameTheSystemCannotOpenIsAUsageError) {
  EXPECT_EQ(Run({"--port", "COM1234567890123456"}), kExitUsage);
  EXPECT_THAT(err_.str(), HasSubstr("--port COM1234567890123456: not a port name this system can open"));
  EXPECT_TRUE(sim_->driver.OpenAttempts().empty());
}

// The report is what doctor printed, written whole: a file of that name is replaced in one step, and a
// report that cannot be written leaves nothing behind.
TEST_F(CliDoctor, TheReportIsWrittenWholeOrNotAtAll) {
  List("COM5", kUsbAdapter);
  const test_support::TemporaryDirectory folder;
  const std::filesystem::path report = folder.Path() / "doctor отчёт.txt";
  std::ofstream(report) << "an older report, longer than the new one will be" << std::string(4096, '.');

  EXPECT_EQ(Run({"--report", platform::Utf8FromPath(report)}), kExitSuccess) << err_.str();
  std::ifstream in(report, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, out_.str());
  EXPECT_THAT(err_.str(), HasSubstr("the report is in "));

  const std::filesystem::path missing = folder.Path() / "no such folder" / "report.txt";
  EXPECT_EQ(Run({"--report", platform::Utf8FromPath(missing), "--json"}), kExitFailed);
  EXPECT_THAT(err_.str(), HasSubstr("report.txt: cannot be written: "));
  EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}),
            1);  // the first report only
}

}  // namespace
}  // namespace tolvarine::cli
