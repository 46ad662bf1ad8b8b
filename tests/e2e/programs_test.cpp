// tolvarine-cli against tolvarine-sim, each in its own process, on a pseudo-terminal in real time: the real
// serial code end to end. Every wait is bounded; only the processes started here are ever signalled.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "cli/followed_output.h"
#include "platform/posix/posix_serial_driver.h"
#include "platform/posix/unique_fd.h"
#include "sim_process.h"
#include "support/temporary_directory.h"

namespace tolvarine::e2e {
namespace {

using namespace std::chrono_literals;
using platform::posix::UniqueFd;
using ::testing::Contains;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// Generous: a check takes well under a second. The limit only keeps a fault from hanging the suite.
constexpr std::chrono::milliseconds kRunLimit = 30s;

ProgramResult Cli(std::vector<std::string> args, const ChildSetup& setup = nullptr) {
  args.insert(args.begin(), TOLVARINE_CLI_PATH);
  return RunProgram(args, kRunLimit, setup);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

struct CheckCase {
  const char* firmware;
  std::vector<std::string> version_and_advice;
};

TEST(CliAgainstSim, CheckFindsTheBoxAndReadsItsVersion) {
  const CheckCase cases[] = {
      {"704",
       {" Device Firmware Version = 704", " Available Firmware for update = 704", " ",
        " You have the latest or newer version.", " Click \"Update\" to overwrite.",
        " Click \"Setting\" to set parameters.", " "}},
      {"150",
       {" Device Firmware Version = 150", " Available Firmware for update = 704", " ",
        " There is newer firmware available.", " Click \"Update\" to update.",
        " Update firmware before set parameters.", " "}},
  };
  for (const CheckCase& c : cases) {
    Sim sim({"--firmware-version", c.firmware});
    ASSERT_FALSE(sim.Port().empty()) << "tolvarine-sim printed no port";
    const ProgramResult result = Cli({"check", "--port", sim.Port()});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    std::vector<std::string> expected = {" Search Device ...", "      Check " + sim.Port(),
                                         "      Port check done, return 1", " Found device on " + sim.Port()};
    expected.insert(expected.end(), c.version_and_advice.begin(), c.version_and_advice.end());
    EXPECT_THAT(Lines(result.out), ElementsAreArray(expected)) << c.firmware;
    EXPECT_EQ(result.err, "");
  }
}

// The stable names udev makes under /dev/serial/by-id are long links to the terminal; the port is named by
// the link, and the link is what the log shows.
TEST(CliAgainstSim, ALongStablePathToThePortIsTakenAsItIs) {
  Sim sim;
  ASSERT_FALSE(sim.Port().empty());
  const test_support::TemporaryDirectory directory;
  const std::string link = (directory.Path() / "usb-Tolvarine_Box_TV0012345-if00-port0").string();
  ASSERT_EQ(::symlink(sim.Port().c_str(), link.c_str()), 0);

  const ProgramResult result = Cli({"check", "--port", link});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_THAT(Lines(result.out), Contains("      Check " + link));
  EXPECT_THAT(Lines(result.out), Contains(" Found device on " + link));
  EXPECT_EQ(result.err, "");
}

// --json's report holds what the simulator was told to be; a settings backup taken from it, loaded after a
// change, brings back exactly the settings it held.
TEST(CliAgainstSim, JsonReportsTheBoxAndABackupRestoresItsSettings) {
  // A box without debug chatter: the Setting command's own drain of it is bound to timing in real time,
  // and these runs are about what the command line makes of the settings. Caller ID off, the strongest
  // off-hook power.
  Sim sim({"--firmware-version", "600", "--setting", "1=0", "--setting", "5=80", "--debug-rate", "0",
           "--debug-burst", "0"});
  ASSERT_FALSE(sim.Port().empty());
  const test_support::TemporaryDirectory scratch;
  const std::string backup = (scratch.Path() / "box.json").string();
  const auto settings_json = [&sim](std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"settings", "--port", sim.Port(), "--json"};
    args.insert(args.end(), more.begin(), more.end());
    const ProgramResult result = Cli(args);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    return nlohmann::json::parse(result.out);
  };

  const nlohmann::json before = settings_json({"--save", backup});
  EXPECT_EQ(before["check"]["port"], sim.Port());
  EXPECT_EQ(before["check"]["firmware_version"], "600");
  EXPECT_EQ(before["check"]["update_advised"], true);
  EXPECT_EQ(before["settings"]["callerid"]["value"], 0);
  EXPECT_EQ(before["settings"]["offhook_pwr_index"]["text"], "Off-Hook Power: Strongest");

  settings_json({"--set", "callerid=1", "--set", "offhook_pwr_index=Low"});
  EXPECT_NE(settings_json()["settings"], before["settings"]);
  EXPECT_EQ(settings_json({"--load", backup})["written"], true);
  EXPECT_EQ(settings_json()["settings"], before["settings"]);
}

TEST(CliAgainstSim, FollowedTraceStreamsWhatItsFileHolds) {
  Sim sim;
  ASSERT_FALSE(sim.Port().empty());
  const test_support::TemporaryDirectory scratch;
  const std::string file = (scratch.Path() / "box.trace").string();
  const ProgramResult result =
      Cli({"trace", "--port", sim.Port(), "--seconds", "1", "--follow", "--output", file, "--json"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  std::ifstream in(file, std::ios::binary);
  const std::string captured{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_GT(captured.size(), 48U);
  const std::string body = captured.substr(48);
  const nlohmann::json report = nlohmann::json::parse(result.out);
  EXPECT_EQ(report["trace"]["file"], file);
  EXPECT_EQ(report["trace"]["bytes"], body.size());
  // With --json the live view is on standard error, between the dialog's text and the count line.
  const std::string escaped =
      cli::EscapedBytes(std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
  EXPECT_THAT(result.err, HasSubstr("[OK]\n" + escaped + (body.ends_with('\n') ? "" : "\n") + " Log " +
                                    std::to_string(body.size()) + " bytes of Trace\n"));
}

// The box's terminal starts as a freshly plugged device's does, software flow control on, and the box sends
// every byte value: parameter id 17 is 0x11 in a settings read, the Bluetooth record's unused rest and the
// debug output run through 0x00 to 0xFF. None of them may be lost or taken for a control byte.
TEST(CliAgainstSim, EveryByteValueCrossesTheLine) {
  Sim sim({"--firmware-version", "703", "--bt-address", "06:04:0B:00:11:13", "--every-byte-value"});
  ASSERT_FALSE(sim.Port().empty());
  const test_support::TemporaryDirectory scratch;
  const std::string file = (scratch.Path() / "every.trace").string();

  const ProgramResult settings = Cli({"settings", "--port", sim.Port()});
  EXPECT_EQ(settings.exit_code, 0) << settings.out;

  const ProgramResult trace = Cli({"trace", "--port", sim.Port(), "--seconds", "1", "--output", file});
  EXPECT_EQ(trace.exit_code, 0) << trace.out;
  std::ifstream in(file, std::ios::binary);
  const std::string captured{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_GT(captured.size(), 48U + 256U);
  for (std::size_t at = 49; at < captured.size(); ++at) {
    ASSERT_EQ(static_cast<std::uint8_t>(captured[at]), static_cast<std::uint8_t>(captured[at - 1] + 1))
        << "byte " << at << " of the trace";
  }

  const ProgramResult update = Cli({"update", "--port", sim.Port(), "--yes"});
  EXPECT_EQ(update.exit_code, 0) << update.out;
  EXPECT_THAT(Lines(update.out), Contains("\t Device BT address : 113"));
  EXPECT_THAT(Lines(update.out), Contains(" BT address (1113). "));
}

// How the first opener holds the port.
enum class Holder {
  Program,        // as the program opens ports: an advisory lock and the terminal's exclusive mode
  LockOnly,       // another program that only locks
  ExclusiveOnly,  // another program that only sets exclusive mode
};

UniqueFd Hold(const std::string& path, Holder holder, std::unique_ptr<platform::SerialPort>& port) {
  if (holder == Holder::Program) {
    port = platform::posix::PosixSerialDriver().Open(path).port;
    return {};
  }
  UniqueFd fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  const bool held = holder == Holder::LockOnly ? ::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0
                                               : ::ioctl(fd.Get(), TIOCEXCL) == 0;
  return held ? std::move(fd) : UniqueFd();
}

// In the child: gives up the capability that lets root past a terminal's exclusive mode, for good (the
// program it then runs cannot get it back either).
bool DropSysAdmin() {
  if (::geteuid() != 0) {
    return true;  // an ordinary user has nothing to drop
  }
  if (::prctl(PR_CAPBSET_DROP, CAP_SYS_ADMIN, 0, 0, 0) != 0) {
    return false;
  }
  __user_cap_header_struct header{.version = _LINUX_CAPABILITY_VERSION_3, .pid = 0};
  std::array<__user_cap_data_struct, 2> data{};
  if (::syscall(SYS_capget, &header, data.data()) != 0) {
    return false;
  }
  const std::uint32_t bit = 1U << CAP_SYS_ADMIN;
  data[0].effective &= ~bit;
  data[0].permitted &= ~bit;
  data[0].inheritable &= ~bit;
  return ::syscall(SYS_capset, &header, data.data()) == 0;
}

TEST(CliAgainstSim, SecondOpenerIsRefusedWhileTheFirstHoldsThePort) {
  struct Case {
    Holder holder;
    bool without_sys_admin;
  };
  // Root opens past exclusive mode, so the lock (or the program's own look at exclusive mode) must refuse
  // it; without CAP_SYS_ADMIN the kernel refuses the open itself.
  const Case cases[] = {{Holder::Program, false},
                        {Holder::LockOnly, false},
                        {Holder::ExclusiveOnly, false},
                        {Holder::ExclusiveOnly, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "holder " << static_cast<int>(c.holder) << ", without CAP_SYS_ADMIN "
                                      << c.without_sys_admin);
    Sim sim;
    ASSERT_FALSE(sim.Port().empty());
    std::unique_ptr<platform::SerialPort> program_port;
    const UniqueFd other_program = Hold(sim.Port(), c.holder, program_port);
    ASSERT_TRUE(program_port || other_program.Valid());

    const ProgramResult result =
        Cli({"check", "--port", sim.Port()}, c.without_sys_admin ? ChildSetup(DropSysAdmin) : nullptr);
    if (result.exit_code == kChildSetupFailed) {
      GTEST_SKIP() << "cannot drop CAP_SYS_ADMIN here";
    }
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_THAT(Lines(result.out), Contains("      Can't open port !!!!"));
    // The holder is this test's process, which /proc names; the simulator on the master side is the box.
    EXPECT_THAT(result.err,
                HasSubstr("(pid " + std::to_string(::getpid()) + ") has " + sim.Port() + " open"));
  }
}

// A group id no group has: the hint then names dialout, the usual owner of serial ports.
gid_t SerialPortGroup() {
  if (const group* dialout = ::getgrnam("dialout")) {
    return dialout->gr_gid;
  }
  gid_t unnamed = 60000;
  while (::getgrgid(unnamed) != nullptr) {
    ++unnamed;
  }
  return unnamed;
}

bool BecomeNobody() {
  constexpr uid_t kNobody = 65534;
  return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

TEST(CliAgainstSim, PortWithoutPermissionNamesItsOwnerAndAdvisesOnlyWhatWouldGrantIt) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "needs root to hand the port to another owner";
  }
  struct Case {
    mode_t mode;
    const char* said;
    const char* not_said;
  };
  // A group that may only read, or not even that, is no group to join.
  const Case cases[] = {{0600, "mode 0600).", "usermod"},
                        {0660, "sudo usermod -aG", "log out and in again (or"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Sim sim;
    ASSERT_FALSE(sim.Port().empty());
    ASSERT_EQ(::chown(sim.Port().c_str(), 0, SerialPortGroup()), 0);
    ASSERT_EQ(::chmod(sim.Port().c_str(), c.mode), 0);

    const ProgramResult result = Cli({"check", "--port", sim.Port(), "--json"}, BecomeNobody);
    if (result.exit_code == kChildSetupFailed) {
      GTEST_SKIP() << "cannot run as an unprivileged user here";
    }
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_THAT(result.err, HasSubstr("      Can't open port !!!!"));
    EXPECT_THAT(result.err, HasSubstr("No permission to open " + sim.Port() + " (owner root, group "));
    EXPECT_THAT(result.err, HasSubstr(c.said));
    EXPECT_THAT(result.err, ::testing::Not(HasSubstr(c.not_said)));
    EXPECT_THAT(result.err, HasSubstr("TAG+=\"uaccess\""));
    const nlohmann::json report = nlohmann::json::parse(result.out);
    EXPECT_EQ(report["port_problem"]["kind"], "no_permission");
    EXPECT_EQ(report["port_problem"]["port"], sim.Port());
    EXPECT_EQ(report["port_problem"]["group_grants_access"], c.mode == 0660);
    EXPECT_EQ(report["port_problem"]["user_in_group"], false);
  }
}

// The sim's next line that holds `text`, waiting at most the start limit for each line.
std::vector<std::string> SimLinesUpTo(BackgroundProgram& sim, const std::string& text) {
  std::vector<std::string> lines;
  while (std::optional<std::string> line = sim.ReadLine(Sim::kStartLimit)) {
    lines.push_back(*line);
    if (line->find(text) != std::string::npos) {
      break;
    }
  }
  return lines;
}

// Two command lines on one box: the second is refused before it sends a byte, and names the first, which
// holds its claim from its search to its end.
TEST(CliAgainstSim, ASecondProgramIsRefusedBeforeItSendsAByteAndNamesTheFirst) {
  BackgroundProgram sim({TOLVARINE_SIM_PATH, "--verbose"}, /*with_errors=*/true);
  const std::string port = sim.ReadLine(Sim::kStartLimit).value_or("");
  ASSERT_FALSE(port.empty());
  const test_support::TemporaryDirectory scratch;
  // Its trace outlasts the second program's check by far; were it over first, the check would find the box.
  BackgroundProgram first({TOLVARINE_CLI_PATH, "trace", "--port", port, "--seconds", "5", "--output",
                           (scratch.Path() / "first.trace").string()});
  ASSERT_FALSE(SimLinesUpTo(sim, ": DebugOn (").empty()) << "the first program's trace began";

  const ProgramResult second = Cli({"check", "--port", port, "--json"});
  EXPECT_EQ(second.exit_code, 1) << second.err;
  const nlohmann::json report = nlohmann::json::parse(second.out);
  EXPECT_EQ(report["port_problem"]["kind"], "busy");
  EXPECT_EQ(report["port_problem"]["holders"],
            nlohmann::json::parse(R"([{"kind": "program", "name": "tolvarine-cli", "pid": )" +
                                  std::to_string(first.Pid()) + R"(, "claimed": true}])"));
  EXPECT_THAT(second.err,
              HasSubstr(port + " is claimed by tolvarine-cli (pid " + std::to_string(first.Pid()) + ")"));

  EXPECT_EQ(first.WaitForExit(kRunLimit), 0);
  // Between the first program's DebugOn and its DebugOff the box heard only the first: the second program's
  // search would have begun with a LinkCheck.
  const std::vector<std::string> between = SimLinesUpTo(sim, ": DebugOff (");
  ASSERT_FALSE(between.empty());
  EXPECT_THAT(between.back(), HasSubstr(": DebugOff ("));
  EXPECT_THAT(std::vector<std::string>(between.begin(), between.end() - 1),
              ::testing::Each(::testing::Not(HasSubstr(": LinkCheck ("))));
}

// A terminal program that opened the port without a lock would take the boot loader's replies after the
// erase: the update does not start, and names it. The simulator, on the master side, is the box, not a
// holder.
TEST(CliAgainstSim, AnUpdateDoesNotStartWhileAProgramHasThePortOpenWithoutALock) {
  Sim sim({"--firmware-version", "703"});
  ASSERT_FALSE(sim.Port().empty());
  {
    const UniqueFd terminal_program(::open(sim.Port().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    ASSERT_TRUE(terminal_program.Valid());
    const ProgramResult update = Cli({"update", "--port", sim.Port(), "--yes", "--json"});
    EXPECT_EQ(update.exit_code, 1) << update.err;
    const nlohmann::json report = nlohmann::json::parse(update.out);
    EXPECT_EQ(report["update"]["outcome"], "port_held");
    ASSERT_EQ(report["port_problem"]["holders"].size(), 1U);
    EXPECT_EQ(report["port_problem"]["holders"][0]["pid"], ::getpid());
    EXPECT_EQ(report["port_problem"]["holders"][0]["claimed"], false);
    EXPECT_THAT(update.err, HasSubstr(" Firmware update not started: another program is using the port."));
  }
  const ProgramResult check = Cli({"check", "--port", sim.Port()});
  EXPECT_EQ(check.exit_code, 0) << check.err;
  EXPECT_THAT(Lines(check.out), Contains(" Device Firmware Version = 703")) << "the box kept its firmware";
}

TEST(CliAgainstSim, BoxVanishingMidExchangeEndsTheCommandWithItsFailureLines) {
  // By a name that goes with the box: a look at the port after it vanished finds none, never a terminal that
  // has taken its number since.
  const test_support::TemporaryDirectory folder;
  const std::string port = (folder.Path() / "box").string();
  // It answers the search's probe, then goes with "/v" unanswered.
  Sim sim({"--vanish-after-frames", "2", "--link", port});
  ASSERT_FALSE(sim.Port().empty());
  const ProgramResult result = Cli({"check", "--port", port});
  EXPECT_FALSE(result.timed_out);
  EXPECT_EQ(result.exit_code, 1);
  const std::vector<std::string> lines = Lines(result.out);
  EXPECT_THAT(lines, Contains(" Found device on " + port));
  EXPECT_THAT(lines, Contains(" Can't get device firmware version number !!!"));
  EXPECT_THAT(lines, Contains(" Update firmware before set parameters."));
  EXPECT_EQ(sim.Program().WaitForExit(Sim::kStartLimit), 0);
}

TEST(SimProgram, SignalsEndItAndThePortHangsUp) {
  for (const int signal_number : {SIGINT, SIGTERM, SIGUSR1}) {
    SCOPED_TRACE(signal_number);
    Sim sim;
    ASSERT_FALSE(sim.Port().empty());
    platform::OpenResult opened = platform::posix::PosixSerialDriver().Open(sim.Port());
    ASSERT_NE(opened.port, nullptr) << opened.problem.system_error;
    ASSERT_TRUE(opened.port->SetTimeouts({.read_total_constant_ms = 5000}));

    ASSERT_TRUE(sim.Program().Signal(signal_number));
    EXPECT_EQ(sim.Program().WaitForExit(Sim::kStartLimit), 0);
    std::array<std::uint8_t, 8> buffer{};
    EXPECT_EQ(opened.port->Read(buffer).error, platform::IoError::Disconnected);
  }
}

TEST(SimProgram, UsageErrorsAndHelp) {
  const ProgramResult help = RunProgram({TOLVARINE_SIM_PATH, "--help"}, kRunLimit);
  EXPECT_EQ(help.exit_code, 0);
  for (const char* documented : {"--firmware-version", "--bt-record", "--setting", "--debug-rate", "--fault",
                                 "--vanish-after-frames", "SIGUSR1", "Exit codes"}) {
    EXPECT_THAT(help.out, HasSubstr(documented));
  }
  for (const char* wrong : {"--fault=frame=GetVersion", "--firmware-version=7040", "--bogus"}) {
    const ProgramResult result = RunProgram({TOLVARINE_SIM_PATH, wrong}, kRunLimit);
    EXPECT_EQ(result.exit_code, 2) << wrong;
    EXPECT_EQ(result.out, "") << wrong;
    EXPECT_NE(result.err, "") << wrong;
  }
}

}  // namespace
}  // namespace tolvarine::e2e

namespace tolvarine::e2e {
namespace {

// The programs started here keep their state in a directory of the test's own, never in the user's home.
class TemporaryStateHome : public ::testing::Environment {
 public:
  void SetUp() override {
    state_.emplace();
    ::setenv("XDG_STATE_HOME", state_->Path().c_str(), 1);
  }
  void TearDown() override { state_.reset(); }

 private:
  std::optional<test_support::TemporaryDirectory> state_;
};
[[maybe_unused]] ::testing::Environment* const kStateHome =
    ::testing::AddGlobalTestEnvironment(new TemporaryStateHome);

// tolvarine-cli update in the background, its standard output and error read as one stream of lines.
class UpdateInProgress {
 public:
  explicit UpdateInProgress(const std::string& port)
      : program_({TOLVARINE_CLI_PATH, "update", "--yes", "--port", port}, /*with_errors=*/true) {}

  // Reads up to and with the first line that starts with `start`; false when none comes in time.
  bool WaitFor(const std::string& start) {
    for (;;) {
      const std::optional<std::string> line = program_.ReadLine(kRunLimit);
      if (!line) {
        return false;
      }
      lines_.push_back(*line);
      if (line->starts_with(start)) {
        return true;
      }
    }
  }
  // The rest of what it writes, and its exit code.
  std::optional<int> Finish() {
    while (const std::optional<std::string> line = program_.ReadLine(kRunLimit)) {
      lines_.push_back(*line);
    }
    return program_.WaitForExit(kRunLimit);
  }
  BackgroundProgram& Program() { return program_; }
  [[nodiscard]] const std::vector<std::string>& Lines() const { return lines_; }

 private:
  BackgroundProgram program_;
  std::vector<std::string> lines_;
};

const std::string kStopWarning = "tolvarine-cli update: stopping now leaves the box without firmware";

TEST(CliUpdateInterrupted, CtrlCBeforeTheEraseCancelsAndTheBoxKeepsItsFirmware) {
  Sim sim({"--firmware-version", "150"});
  ASSERT_FALSE(sim.Port().empty());
  UpdateInProgress update(sim.Port());
  ASSERT_TRUE(update.WaitFor(" Start the programming: "));
  ASSERT_TRUE(update.Program().Signal(SIGINT));
  EXPECT_EQ(update.Finish(), 3);
  EXPECT_THAT(update.Lines(), Contains(" Firmware update cancelled"));
  EXPECT_THAT(update.Lines(), ::testing::Not(Contains(" Erase flash ..........")));
  EXPECT_EQ(update.Lines().back(),
            "tolvarine-cli update: cancelled before the erase; the box keeps its firmware");

  const ProgramResult check = Cli({"check", "--port", sim.Port()});
  EXPECT_EQ(check.exit_code, 0);
  EXPECT_THAT(Lines(check.out), Contains(" Device Firmware Version = 150"));
}

TEST(CliUpdateInterrupted, AfterTheEraseTheFirstCtrlCWarnsTheSecondStopsAndTheNextUpdateRepairs) {
  for (const int second : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(second);
    Sim sim({"--firmware-version", "150", "--bt-record", "legacy"});
    ASSERT_FALSE(sim.Port().empty());
    {
      UpdateInProgress update(sim.Port());
      // Well into the erased flash: a Ctrl-C as " Erase flash" shows may still come before the first erase.
      ASSERT_TRUE(update.WaitFor(" Write flash .........."));
      ASSERT_TRUE(update.Program().Signal(SIGINT));
      ASSERT_TRUE(update.WaitFor(kStopWarning)) << ::testing::PrintToString(update.Lines());
      ASSERT_TRUE(update.Program().Signal(second));
      EXPECT_EQ(update.Finish(), 130);
      EXPECT_THAT(update.Lines(), Contains(" Firmware update stopped"));
      EXPECT_THAT(update.Lines(), ::testing::Not(Contains(HasSubstr("Keep trying"))));
      EXPECT_THAT(update.Lines(), ::testing::Not(Contains(" Write COMM port error !!!!")));
      EXPECT_EQ(update.Lines().back(),
                "tolvarine-cli update: stopped; the box has no firmware until the next update");
    }
    const ProgramResult repair = Cli({"update", "--yes", "--port", sim.Port()});
    EXPECT_EQ(repair.exit_code, 0) << repair.out << repair.err;
    EXPECT_THAT(Lines(repair.out), Contains(" Success "));
  }
}

}  // namespace
}  // namespace tolvarine::e2e
