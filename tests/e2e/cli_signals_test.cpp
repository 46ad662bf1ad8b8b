// Real signals to tolvarine-cli while it works on tolvarine-sim: every command ends cleanly, says what it
// left, and prints its report. Each case waits for the line the command writes at the moment the signal is
// to hit, then signals; only the processes started here are ever signalled.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "platform/posix/posix_serial_driver.h"
#include "sim_process.h"
#include "support/temporary_directory.h"

namespace tolvarine::e2e {
namespace {

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::Not;

constexpr std::chrono::milliseconds kLimit = 30s;
constexpr std::array<int, 3> kSignals{SIGINT, SIGTERM, SIGHUP};

// tolvarine-cli with --json in the background; its standard error (the log) and output (the report, last)
// read as one stream of lines.
class CliInProgress {
 public:
  explicit CliInProgress(std::vector<std::string> args)
      : program_(Argv(std::move(args)), /*with_errors=*/true) {}

  // Reads up to and with the first line that starts with `start`; false when none comes in time.
  bool WaitFor(const std::string& start) {
    while (const std::optional<std::string> line = program_.ReadLine(kLimit)) {
      lines_.push_back(*line);
      if (line->starts_with(start)) {
        return true;
      }
    }
    return false;
  }
  bool Signal(int signal_number) const { return program_.Signal(signal_number); }
  // Reads the rest; the exit code, and the report, which begins with the first line that is "{".
  std::optional<int> Finish() {
    while (const std::optional<std::string> line = program_.ReadLine(kLimit)) {
      lines_.push_back(*line);
    }
    const std::optional<int> code = program_.WaitForExit(kLimit);
    std::string text;
    bool in_report = false;
    for (const std::string& line : lines_) {
      in_report = in_report || line == "{";
      if (in_report) {
        text += line + "\n";
      }
    }
    report_ = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    return code;
  }
  [[nodiscard]] const nlohmann::json& Report() const { return report_; }
  [[nodiscard]] const std::vector<std::string>& Lines() const { return lines_; }

 private:
  static std::vector<std::string> Argv(std::vector<std::string> args) {
    args.insert(args.begin(), TOLVARINE_CLI_PATH);
    args.emplace_back("--json");
    return args;
  }

  BackgroundProgram program_;
  std::vector<std::string> lines_;
  nlohmann::json report_;
};

// How many bytes the box sends in `wait` on its port, at its line's settings, once what it sent before is
// read.
std::size_t BytesFromTheBox(const std::string& port_path, std::chrono::milliseconds wait) {
  platform::OpenResult opened = platform::posix::PosixSerialDriver().Open(port_path);
  EXPECT_NE(opened.port, nullptr) << opened.problem.system_error;
  if (opened.port == nullptr) {
    return 0;
  }
  EXPECT_TRUE(opened.port->SetLineSettings({.baud_rate = 115200, .byte_size = 8}));
  EXPECT_TRUE(opened.port->SetTimeouts({.read_total_constant_ms = static_cast<std::uint32_t>(wait.count())}));
  std::array<std::uint8_t, 256> buffer{};
  // What the box sent before "/q" reached it and nobody read: at most a few bytes, within one read.
  static_cast<void>(opened.port->Read(buffer));
  return opened.port->Read(buffer).count;
}

std::string Contents(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return error ? std::string() : std::string(size, '\0');
}

TEST(CliSignals, ATraceEndsAsItsStopDoesAndTheFileHoldsWhatWasCaptured) {
  for (const int signal_number : kSignals) {
    SCOPED_TRACE(signal_number);
    Sim sim;
    ASSERT_FALSE(sim.Port().empty());
    const test_support::TemporaryDirectory scratch;
    const std::string file = (scratch.Path() / "box.trace").string();
    CliInProgress trace({"trace", "--port", sim.Port(), "--seconds", "60", "--output", file});
    ASSERT_TRUE(trace.WaitFor("Debug trace logging is started"));
    ASSERT_TRUE(trace.Signal(signal_number));
    EXPECT_EQ(trace.Finish(), 0);

    const std::size_t in_file = Contents(file).size() - 48;
    EXPECT_EQ(trace.Report()["trace"]["bytes"], in_file);
    EXPECT_EQ(trace.Report()["exit_code"], 0);
    EXPECT_THAT(trace.Lines(), Contains(" Log " + std::to_string(in_file) + " bytes of Trace"));
    // "/q" went out: the box sends nothing more.
    EXPECT_EQ(BytesFromTheBox(sim.Port(), 500ms), 0U);
  }
}

// Every write's reply comes late, so that the signal lands while the writes go on; whichever write it meets,
// the ones before it stay written, the ones after are not sent, and the report names exactly those written.
TEST(CliSignals, SettingsStopBetweenTwoWritesAndSayWhichWereWritten) {
  struct Change {
    std::string name;
    int asked;
    int before;
  };
  // In the order the writes go out.
  const std::vector<Change> changes = {{"callerid", 0, 1},
                                       {"dialtone_dis", 1, 0},
                                       {"reverse_dis", 1, 0},
                                       {"strong_ring", 1, 0},
                                       {"led_display", 1, 0}};
  for (const int signal_number : kSignals) {
    SCOPED_TRACE(signal_number);
    Sim sim({"--firmware-version", "600", "--debug-rate", "0", "--debug-burst", "0", "--fault",
             "frame=SetParameter,delay=100"});
    ASSERT_FALSE(sim.Port().empty());
    std::vector<std::string> args = {"settings", "--port", sim.Port()};
    for (const Change& change : changes) {
      args.insert(args.end(), {"--set", change.name + "=" + std::to_string(change.asked)});
    }
    CliInProgress settings(args);
    ASSERT_TRUE(settings.WaitFor(" Set Caller ID to FALSE"));
    ASSERT_TRUE(settings.Signal(signal_number));
    EXPECT_EQ(settings.Finish(), 130);

    const nlohmann::json written = settings.Report()["written_settings"];
    ASSERT_TRUE(written.is_array());
    EXPECT_GE(written.size(), 1U);
    EXPECT_LT(written.size(), changes.size());
    for (std::size_t i = 0; i < written.size() && i < changes.size(); ++i) {
      EXPECT_EQ(written[i], changes[i].name);
    }
    EXPECT_EQ(settings.Report()["written"], false);
    EXPECT_EQ(settings.Report()["exit_code"], 130);
    EXPECT_THAT(settings.Lines(), Not(Contains(" Set parameters successfully")));

    // The box holds exactly what the report says was written.
    CliInProgress after({"settings", "--port", sim.Port()});
    EXPECT_EQ(after.Finish(), 0);
    for (std::size_t i = 0; i < changes.size(); ++i) {
      EXPECT_EQ(after.Report()["settings"][changes[i].name]["value"],
                i < written.size() ? changes[i].asked : changes[i].before)
          << changes[i].name;
    }
  }
}

TEST(CliSignals, AnUpdateBeforeItsEraseIsCancelledAndTheBoxRestartedIntoItsFirmware) {
  for (const int signal_number : kSignals) {
    SCOPED_TRACE(signal_number);
    Sim sim({"--firmware-version", "150"});
    ASSERT_FALSE(sim.Port().empty());
    CliInProgress update({"update", "--yes", "--port", sim.Port()});
    ASSERT_TRUE(update.WaitFor(" Start the programming: "));
    ASSERT_TRUE(update.Signal(signal_number));
    EXPECT_EQ(update.Finish(), 3);
    EXPECT_EQ(update.Report()["update"]["outcome"], "cancelled");
    EXPECT_THAT(update.Lines(), Contains(" Firmware update cancelled"));
    EXPECT_THAT(update.Lines(), Not(Contains(" Erase flash ..........")));

    CliInProgress check({"check", "--port", sim.Port()});
    EXPECT_EQ(check.Finish(), 0);
    EXPECT_EQ(check.Report()["check"]["firmware_version"], "150");
  }
}

// The box's checksum reply comes late: the signal lands while it verifies, which nothing can cut short.
// An update takes seconds of real time; one signal shows what they all do (they reach the same handler).
TEST(CliSignals, DuringTheVerificationALineSaysTheUpdateFinishesFirst) {
  for (const int signal_number : {SIGTERM}) {
    SCOPED_TRACE(signal_number);
    Sim sim({"--firmware-version", "150", "--fault", "frame=FlashCrc,delay=1500"});
    ASSERT_FALSE(sim.Port().empty());
    CliInProgress update({"update", "--yes", "--port", sim.Port()});
    ASSERT_TRUE(update.WaitFor(" Verify flash .........."));
    ASSERT_TRUE(update.Signal(signal_number));
    ASSERT_TRUE(
        update.WaitFor("tolvarine-cli update: the box is verifying its new firmware; the update "
                       "finishes first"));
    EXPECT_EQ(update.Finish(), 0);
    EXPECT_THAT(update.Lines(), Contains(" Success "));
    EXPECT_EQ(update.Report()["update"]["outcome"], "done");
  }
}

// Before a command has begun its work on the box (here, while Check Device waits for the box's answer),
// nothing is to be undone: the run ends at once, as cancelled, with its report.
TEST(CliSignals, DuringCheckDeviceTheRunEndsAtOnceAsCancelled) {
  const std::map<int, std::string> names = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};
  for (const int signal_number : kSignals) {
    SCOPED_TRACE(signal_number);
    Sim sim({"--fault", "frame=LinkCheck,delay=3000"});
    ASSERT_FALSE(sim.Port().empty());
    CliInProgress check({"check", "--port", sim.Port()});
    ASSERT_TRUE(check.WaitFor("      Check " + sim.Port()));
    ASSERT_TRUE(check.Signal(signal_number));
    EXPECT_EQ(check.Finish(), 3);
    EXPECT_EQ(check.Report(),
              nlohmann::json(
                  {{"command", "check"}, {"ended_by_signal", names.at(signal_number)}, {"exit_code", 3}}));
    EXPECT_THAT(check.Lines(), Contains("tolvarine-cli check: ended by " + names.at(signal_number) +
                                        "; nothing was changed on the box"));
  }
}

}  // namespace
}  // namespace tolvarine::e2e
