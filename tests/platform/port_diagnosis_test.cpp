// Why a port will not open, from errno and the system's facts: /proc, the group database and the lock
// folders as small fixtures, since the real ones cannot be arranged.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/linux/proc_port_holders.h"
#include "platform/port_problem_text.h"
#include "platform/posix/open_failure.h"
#include "platform/posix/port_access.h"
#include "platform/posix/port_lock_files.h"
#include "support/temporary_directory.h"

namespace tolvarine::platform::posix {
namespace {

namespace fs = std::filesystem;
using linux_proc::ProcessScan;
using linux_proc::ScanPortHolders;
using test_support::TemporaryDirectory;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

void WriteFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// A /proc of made-up processes: each with its name and descriptors leading where the test says.
class FakeProc {
 public:
  void Process(std::int64_t pid, const std::string& name) { WriteFile(Dir(pid) / "comm", name + "\n"); }
  void Descriptor(std::int64_t pid, int fd, const std::string& target, const std::string& fdinfo = "") {
    fs::create_directories(Dir(pid) / "fd");
    fs::create_symlink(target, Dir(pid) / "fd" / std::to_string(fd));
    WriteFile(Dir(pid) / "fdinfo" / std::to_string(fd), "pos:\t0\nflags:\t02\n" + fdinfo);
  }
  // Another user's process: its name is public, its descriptors are not.
  void Hidden(std::int64_t pid, const std::string& name) {
    Process(pid, name);
    WriteFile(Dir(pid) / "fd", "");
  }
  [[nodiscard]] const fs::path& Root() const { return root_.Path(); }

 private:
  [[nodiscard]] fs::path Dir(std::int64_t pid) const { return root_.Path() / std::to_string(pid); }
  TemporaryDirectory root_;
};

TEST(ScanPortHolders, NamesWhoHasTheDeviceOpenButNotThisProgramNorTheBoxOnTheMasterSide) {
  FakeProc proc;
  proc.Process(100, "picocom");
  proc.Descriptor(100, 3, "/dev/ttyUSB0");
  proc.Process(200, "ModemManager");
  proc.Descriptor(200, 9, "/dev/ttyUSB0");
  proc.Process(300, "bash");
  proc.Descriptor(300, 0, "/dev/pts/1");
  proc.Process(400, "tolvarine-cli");  // this program
  proc.Descriptor(400, 5, "/dev/ttyUSB0");

  const ProcessScan usb = ScanPortHolders(proc.Root(), "/dev/ttyUSB0", 400);
  EXPECT_THAT(usb.holders,
              ElementsAre(PortHolder{.kind = PortHolder::Kind::Program, .name = "picocom", .pid = 100},
                          PortHolder{.kind = PortHolder::Kind::Service, .name = "ModemManager", .pid = 200}));
  EXPECT_FALSE(usb.unseen_processes);

  // On a pseudo-terminal the process that drives the master is the box, even when it holds the slave too;
  // a master of another terminal makes no box of its holder.
  proc.Process(600, "tolvarine-sim");
  proc.Descriptor(600, 3, "/dev/ptmx", "tty-index:\t5\n");
  proc.Descriptor(600, 4, "/dev/pts/5");
  proc.Process(601, "screen");
  proc.Descriptor(601, 3, "/dev/pts/5");
  proc.Process(602, "tmux");
  proc.Descriptor(602, 3, "/dev/ptmx", "tty-index:\t6\n");
  proc.Descriptor(602, 4, "/dev/pts/5");
  proc.Hidden(700, "cron");
  const ProcessScan pty = ScanPortHolders(proc.Root(), "/dev/pts/5", 400);
  EXPECT_THAT(pty.holders,
              ElementsAre(PortHolder{.kind = PortHolder::Kind::Program, .name = "screen", .pid = 601},
                          PortHolder{.kind = PortHolder::Kind::Program, .name = "tmux", .pid = 602}));
  EXPECT_TRUE(pty.unseen_processes);
  EXPECT_THAT(pty.running_services,
              ElementsAre(PortHolder{.kind = PortHolder::Kind::Service, .name = "ModemManager", .pid = 200}));
}

TEST(DiagnoseOpenFailure, SortsTheErrorsAndNamesTheHolderWhereTheSystemTellsIt) {
  FakeProc proc;
  proc.Process(100, "picocom");
  proc.Descriptor(100, 3, "/dev/ttyUSB7");
  proc.Hidden(200, "systemd");
  proc.Process(300, "brltty");
  TemporaryDirectory locks;
  const PortLockFiles lock_files({locks.Path()}, proc.Root());
  const SystemFolders folders{
      .proc = proc.Root(), .sys = locks.Path() / "no-sys", .dev = locks.Path() / "no-dev"};

  struct Case {
    int error_number;
    const char* path;
    PortProblemKind kind;
    std::vector<PortHolder> holders;
  };
  const PortHolder other_user{.kind = PortHolder::Kind::OtherUser};
  const PortHolder brltty{.kind = PortHolder::Kind::Service, .name = "brltty", .pid = 300};
  const std::vector<Case> cases = {
      {ENOENT, "/dev/ttyUSB7", PortProblemKind::Absent, {}},
      {ENXIO, "/dev/ttyUSB7", PortProblemKind::Absent, {}},
      {ENODEV, "/dev/ttyUSB7", PortProblemKind::Absent, {}},
      {ENOTTY, "/dev/null", PortProblemKind::NotASerialPort, {}},
      {EACCES, "/dev/ttyUSB7", PortProblemKind::NoPermission, {}},
      {EPERM, "/dev/ttyUSB7", PortProblemKind::NoPermission, {}},
      {EIO, "/dev/ttyUSB7", PortProblemKind::DriverError, {}},
      {EBUSY,
       "/dev/ttyUSB7",
       PortProblemKind::Busy,
       {{.kind = PortHolder::Kind::Program, .name = "picocom", .pid = 100}}},
      // Nobody seen: a hidden process may hold it, and a running port-grabbing service is worth a word.
      {EWOULDBLOCK, "/dev/ttyS3", PortProblemKind::Busy, {other_user, brltty}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.error_number) + " " + c.path);
    const PortProblem problem =
        DiagnoseOpenFailure(c.error_number, c.path, std::nullopt, folders, lock_files);
    EXPECT_EQ(problem.kind, c.kind);
    EXPECT_EQ(problem.port, c.path);
    EXPECT_EQ(problem.holders, c.holders);
    EXPECT_EQ(problem.error_code, c.error_number);
    EXPECT_THAT(ExplainPortProblem(problem), Not(testing::IsEmpty()));
  }
}

TEST(JudgeAccess, AdvisesOnlyTheGroupThatWouldGrantTheAccessAndOnlyALoginWhereThatIsAllThatIsMissing) {
  constexpr gid_t kDialout = 20;
  constexpr gid_t kRoot = 0;
  constexpr gid_t kUsers = 100;
  struct Case {
    const char* name;
    AccessFacts facts;
    std::vector<const char*> advice;     // parts of the sentences
    std::vector<const char*> no_advice;  // what must not be said
  };
  const std::vector<Case> cases = {
      {"not in the group",
       {"root", "dialout", kDialout, 020660, {kUsers}, {kUsers}},
       {"group dialout, mode 0660", "sudo usermod -aG dialout $USER", "Or let the user at the desktop",
        "uaccess"},
       {"already"}},
      {"joined, not logged in again",
       {"root", "dialout", kDialout, 020660, {kUsers, kDialout}, {kUsers}},
       {"in the group dialout already", "log out and in again", "newgrp dialout"},
       {"usermod"}},
      {"root's own file",
       {"root", "root", kRoot, 020600, {kUsers}, {kUsers}},
       {"owner root, group root, mode 0600", "Let the user at the desktop", "TAG+=\"uaccess\""},
       {"usermod", "the group root", "-aG root"}},
      {"the group may only read",
       {"root", "dialout", kDialout, 020640, {kUsers}, {kUsers}},
       {"mode 0640", "uaccess"},
       {"usermod"}},
      {"root's group with group access",
       {"root", "root", kRoot, 020660, {kUsers}, {kUsers}},
       {"uaccess"},
       {"usermod", "the group root", "-aG root"}},
      {"in the group and still refused",
       {"root", "dialout", kDialout, 020660, {kDialout}, {kDialout}},
       {"something else refuses it"},
       {"usermod", "log out"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PortProblem problem{.kind = PortProblemKind::NoPermission,
                              .port = "/dev/ttyUSB0",
                              .access = JudgeAccess(c.facts),
                              .usb = UsbIds{.vendor = "10c4", .product = "ea60"}};
    std::string text;
    for (const std::string& sentence : ExplainPortProblem(problem)) {
      text += sentence + "\n";
    }
    for (const char* part : c.advice) {
      EXPECT_THAT(text, HasSubstr(part));
    }
    for (const char* part : c.no_advice) {
      EXPECT_THAT(text, Not(HasSubstr(part)));
    }
    EXPECT_THAT(text, HasSubstr("ATTRS{idVendor}==\"10c4\", ATTRS{idProduct}==\"ea60\""));
  }
}

TEST(PortLockFiles, ClaimsWithTheSharedLockFileAndRefusesALiveClaimantByName) {
  FakeProc proc;
  proc.Process(::getpid(), "tolvarine-cli");
  proc.Process(4242, "minicom");
  TemporaryDirectory system_locks;
  TemporaryDirectory user_locks;
  const PortLockFiles locks({system_locks.Path(), user_locks.Path() / "tolvarine"}, proc.Root());
  const fs::path lock = system_locks.Path() / "LCK..ttyUSB0";

  {
    const ClaimResult claim = locks.Claim("/dev/ttyUSB0");
    ASSERT_NE(claim.claim, nullptr);
    std::ifstream in(lock);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    char expected[16];
    std::snprintf(expected, sizeof expected, "%10d\n", static_cast<int>(::getpid()));
    EXPECT_EQ(text, expected) << "ten characters and a line feed, as serial tools write them";
  }
  EXPECT_FALSE(fs::exists(lock)) << "given up with the claim";

  WriteFile(lock, "      4242\n");
  const ClaimResult refused = locks.Claim("/dev/ttyUSB0");
  EXPECT_EQ(refused.claim, nullptr);
  EXPECT_EQ(refused.problem.kind, PortProblemKind::Busy);
  EXPECT_THAT(refused.problem.holders,
              ElementsAre(PortHolder{
                  .kind = PortHolder::Kind::Program, .name = "minicom", .pid = 4242, .claimed = true}));
  EXPECT_THAT(ExplainPortProblem(refused.problem), ElementsAre(HasSubstr("claimed by minicom (pid 4242)")));

  WriteFile(lock, "      4343\n");  // its process is gone
  EXPECT_NE(locks.Claim("/dev/ttyUSB0").claim, nullptr) << "a stale lock is taken over";
}

TEST(PortLockFiles, ALockFolderThisUserMayNotWriteLeavesTheClaimToTheUsersOwnFolder) {
  FakeProc proc;
  TemporaryDirectory user_locks;
  const fs::path missing = user_locks.Path() / "no-such-lock-folder";
  const PortLockFiles locks({missing, user_locks.Path() / "tolvarine"}, proc.Root());
  {
    const ClaimResult claim = locks.Claim("/dev/ttyACM0");
    ASSERT_NE(claim.claim, nullptr);
    EXPECT_TRUE(fs::exists(user_locks.Path() / "tolvarine" / "LCK..ttyACM0"));
    EXPECT_EQ(fs::status(user_locks.Path() / "tolvarine").permissions() & fs::perms::all,
              fs::perms::owner_all);
  }
  const PortLockFiles nowhere({missing}, proc.Root());
  EXPECT_NE(nowhere.Claim("/dev/ttyACM0").claim, nullptr) << "no folder takes it: the open still guards";
}

TEST(ExplainPortProblem, EveryKindSaysWhatToDoInLinesTheLogKeepsWhole) {
  const std::string long_port =
      "/dev/serial/by-id/usb-Silicon_Labs_CP2102_USB_to_UART_Bridge_Controller_0001-if00-port0";
  const UsbIds usb{.vendor = "10c4", .product = "ea60"};
  const PortHolder modem_manager{.kind = PortHolder::Kind::Service, .name = "ModemManager", .pid = 612};
  const PortHolder brltty{.kind = PortHolder::Kind::Service, .name = "brltty", .pid = 700};
  struct Case {
    PortProblem problem;
    std::vector<const char*> parts;
    std::vector<const char*> not_said;
  };
  const std::vector<Case> cases = {
      {{.kind = PortProblemKind::Busy, .port = long_port, .usb = usb, .holders = {modem_manager}},
       {"ModemManager (pid 612)",
        "ATTRS{idVendor}==\"10c4\", ATTRS{idProduct}==\"ea60\", ENV{ID_MM_DEVICE_IGNORE}=\"1\"",
        "sudo systemctl stop ModemManager"},
       {"uninstall", "apt-get", "apt remove", "purge"}},
      {{.kind = PortProblemKind::Busy, .port = long_port, .holders = {brltty}},
       {"brltty (pid 700)", "systemctl mask brltty-udev.service"},
       {"uninstall", "apt-get", "apt remove", "purge"}},
      {{.kind = PortProblemKind::Busy,
        .port = "/dev/ttyS0",
        .holders = {{.kind = PortHolder::Kind::OtherUser}}},
       {"A program of another user", "sudo fuser -v /dev/ttyS0"},
       {}},
      {{.kind = PortProblemKind::Busy, .port = "COM1"}, {"Another program is using COM1"}, {}},
      {{.kind = PortProblemKind::NoPermission, .port = "COM1", .system_error = "Windows error 5"},
       {"No permission to open COM1 (Windows error 5)."},
       {"Another program", "udev"}},
      {{.kind = PortProblemKind::BusyOrDriverError, .port = "Port 1", .system_error = "NetworkError"},
       {"(NetworkError): another program has it open, or its driver failed", "Device Manager"},
       {}},
      {{.kind = PortProblemKind::DriverError, .port = "/dev/ttyUSB0", .system_error = "Input/output error"},
       {"Cannot open /dev/ttyUSB0: Input/output error"},
       {}},
      {{.kind = PortProblemKind::NoPermission,
        .port = long_port,
        .access = PortAccess{.owner = "root", .group = "dialout", .mode = 0660, .group_grants_access = true},
        .usb = usb},
       {"usermod -aG dialout", "uaccess"},
       {}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = ExplainPortProblem(c.problem);
    std::string text;
    for (const std::string& line : lines) {
      EXPECT_LE(line.size() + 1, 255U) << line;  // with the blank the log puts first
      text += line + "\n";
    }
    SCOPED_TRACE(text);
    for (const char* part : c.parts) {
      EXPECT_THAT(text, HasSubstr(part));
    }
    for (const char* part : c.not_said) {
      EXPECT_THAT(text, Not(HasSubstr(part)));
    }
  }
  EXPECT_TRUE(ExplainPortProblem({}).empty());
}

}  // namespace
}  // namespace tolvarine::platform::posix
