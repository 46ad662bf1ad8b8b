#include "trace/debug_trace_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/utf8_path.h"
#include "sim/port_faults.h"
#include "support/found_box.h"
#include "support/temporary_directory.h"
#include "trace/trace_bench.h"
#include "trace/trace_capture_dialog.h"
#include "trace/trace_ids.h"
#include "ui/headless_dialog.h"
#include "ui/headless_host.h"

namespace tolvarine {
namespace {

using test_support::Banner;
using test_support::Bytes;
using test_support::DebugText;
using test_support::ReadTraceFile;
using test_support::WaitUntil;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ui::HeadlessDialog;
using Script = ui::HeadlessHost::Script;

const Bytes kDebugOn{'/', 'd'};
const Bytes kDebugOff{'/', 'q'};
const Bytes kCrLf{0x0D, 0x0A};

const std::vector<std::string> kClicked{" Click on \"Debug Trace\""};
const std::vector<std::string> kWriteError{" Write COMM port error !!!!"};

enum class Dismissal { OkButton, Enter, Escape, CloseBox };

bool Dismiss(HeadlessDialog& dialog, Dismissal how) {
  switch (how) {
    case Dismissal::OkButton:
      return dialog.Click(ui::kIdOk);
    case Dismissal::Enter:
      return dialog.PressEnter();
    case Dismissal::Escape:
      return dialog.PressEscape();
    case Dismissal::CloseBox:
      return dialog.ClickCloseBox();
  }
  return false;
}

std::string LogLine(std::size_t count) {
  return " Log " + std::to_string(count) + " bytes of Trace";
}

// The line that says where the capture went: the file's full path, as the working folder makes it.
std::string FileLine(const std::filesystem::path& file = TraceFile::kName) {
  return " Trace file: " + platform::Utf8FromPath(std::filesystem::absolute(file));
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> joined;
  for (const auto& part : parts) {
    joined.insert(joined.end(), part.begin(), part.end());
  }
  return joined;
}

Bytes AfterBanner(const Bytes& file) {
  return file.size() < Banner().size() ? Bytes() : Bytes(file.begin() + 48, file.end());
}

class DebugTrace : public ::testing::Test {
 protected:
  // A box that Check Device has found on COM5, with its debug output as given.
  test_support::FoundBox& Box(sim::DebugConfig debug = {}) {
    sim::BoxConfig config;
    config.debug = debug;
    fixture_.emplace(config);
    return *fixture_;
  }
  test_support::FoundBox& Fixture() { return fixture_ ? *fixture_ : Box(); }

  // A user who lets the capture run for `duration` of the box's time, then stops it.
  Script LetRun(sim::SimTime duration, Dismissal how = Dismissal::OkButton) {
    return [this, duration, how](HeadlessDialog& dialog) {
      EXPECT_EQ(dialog.Text(kTraceMessageText), TraceCaptureDialog::kStartedText);
      const sim::SimTime until = Fixture().sim.clock.Now() + duration;
      EXPECT_TRUE(WaitUntil([&] { return Fixture().sim.clock.Now() >= until; }));
      EXPECT_TRUE(Dismiss(dialog, how));
    };
  }

  // Runs the command with `user` playing the capture dialog.
  TraceResult Run(Script user, const TraceDestination& destination = {}) {
    host.Expect(kTraceCaptureTemplate, std::move(user));
    TraceResult result = RunDebugTrace(Fixture().session, host, destination);
    EXPECT_THAT(host.Problems(), IsEmpty());
    EXPECT_EQ(host.PendingScripts(), 0);
    EXPECT_TRUE(Fixture().sim.driver.AllClosed()) << "the command leaves the port closed";
    return result;
  }

  // The file holds the banner and then exactly as many bytes as the command logged; answers that count.
  std::size_t CheckedCount(const Bytes& file) {
    const auto& lines = Fixture().log.Lines();
    EXPECT_GE(file.size(), Banner().size());
    EXPECT_EQ(Bytes(file.begin(), file.begin() + std::min(file.size(), Banner().size())), Banner());
    const std::size_t count = file.size() - std::min(file.size(), Banner().size());
    EXPECT_GE(lines.size(), 2u);
    if (lines.size() >= 2) {
      EXPECT_EQ(lines[lines.size() - 2], LogLine(count));
    }
    return count;
  }

  test_support::TemporaryWorkingDirectory scratch;
  ui::HeadlessHost host;

 private:
  std::optional<test_support::FoundBox> fixture_;
};

TEST_F(DebugTrace, CapturesTheBoxOutputByteForByte) {
  auto& box = Box({.bytes_per_second = 2000, .first_burst = 64});
  Run(LetRun(std::chrono::seconds(2)));

  const Bytes file = ReadTraceFile();
  const std::size_t count = CheckedCount(file);
  EXPECT_THAT(box.log.Lines(),
              ElementsAreArray(Join({kClicked, {" Debug port opened.", FileLine(), LogLine(count), " "}})));
  // The reply to the first "/d" took the start of the output; the file has everything after it, in order.
  ASSERT_GE(count, 1000u);
  const Bytes captured = AfterBanner(file);
  EXPECT_EQ(captured, DebugText(box.session.Channel().LastReplyLength(), count));
  EXPECT_THAT(captured, Contains(0x00));
  EXPECT_THAT(captured, Contains(0x1A));
  EXPECT_NE(std::search(captured.begin(), captured.end(), kCrLf.begin(), kCrLf.end()), captured.end());

  EXPECT_THAT(box.Writes(), ElementsAre(kDebugOn, kDebugOn, kDebugOff));
  EXPECT_FALSE(box.sim.BoxNow().DebugRunning());
  EXPECT_EQ(box.session.Link().Status(), LinkStatus::None);
}

// The first reply decides: 40 bytes or more and the output runs on into the capture; fewer and it is switched
// off, and the dialog's own "/d" starts it afresh.
TEST_F(DebugTrace, ReplyToTheFirstDebugOnDecides) {
  struct Case {
    const char* box;
    std::size_t first_burst;
    const char* line;
    std::vector<Bytes> writes;
    std::size_t captured;
  };
  const Case cases[] = {
      {"40 bytes, then silent", 40, " Debug port opened.", {kDebugOn, kDebugOn, kDebugOff}, 0},
      {"39 bytes at every start", 39, " Enable Debug port.", {kDebugOn, kDebugOff, kDebugOn, kDebugOff}, 39},
      {"silent", 0, " Enable Debug port.", {kDebugOn, kDebugOff, kDebugOn, kDebugOff}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    // Left over from an earlier capture, and longer than any here: the capture replaces it.
    std::ofstream(TraceFile::kName, std::ios::binary) << std::string(100'000, 'x');
    auto& box = Box({.bytes_per_second = 0, .first_burst = c.first_burst});
    Run(LetRun(std::chrono::seconds(1)));
    const Bytes file = ReadTraceFile();
    EXPECT_EQ(CheckedCount(file), c.captured);
    EXPECT_EQ(AfterBanner(file), DebugText(c.first_burst, c.captured));
    EXPECT_THAT(box.log.Lines(),
                ElementsAreArray(Join({kClicked, {c.line, FileLine(), LogLine(c.captured), " "}})));
    EXPECT_THAT(box.Writes(), ElementsAreArray(c.writes));
  }
}

// A box whose output starts some time after "/d", at rates that fill the first reply and rates that trickle
// into it: the capture holds the output as it came, and the box is quiet when the command ends.
TEST_F(DebugTrace, OutputThatStartsLateIsCapturedAndSwitchedOff) {
  struct Rate {
    std::uint32_t bytes_per_second;
    std::size_t first_burst;
  };
  for (const int start_ms : {0, 5, 20, 100}) {
    for (const Rate rate : {Rate{100, 0}, Rate{500, 0}, Rate{500, 20}, Rate{2000, 0}, Rate{2000, 64}}) {
      SCOPED_TRACE("start " + std::to_string(start_ms) + " ms, " + std::to_string(rate.bytes_per_second) +
                   " bytes/s, burst " + std::to_string(rate.first_burst));
      auto& box = Box({.bytes_per_second = rate.bytes_per_second,
                       .first_burst = rate.first_burst,
                       .start_delay = std::chrono::milliseconds{start_ms}});
      Run(LetRun(std::chrono::seconds(1)));

      const Bytes file = ReadTraceFile();
      EXPECT_GT(CheckedCount(file), 0u);
      EXPECT_TRUE(test_support::PlaceInDebugText(AfterBanner(file), box.sim.BoxNow().DebugBytesProduced())
                      .has_value());
      EXPECT_FALSE(box.sim.BoxNow().DebugRunning());
      ASSERT_FALSE(box.Writes().empty());
      EXPECT_EQ(box.Writes().front(), kDebugOn);
      EXPECT_EQ(box.Writes().back(), kDebugOff);
    }
  }
}

TEST_F(DebugTrace, SecondCaptureReplacesTheFirst) {
  auto& box = Box();
  Run(LetRun(std::chrono::seconds(3)));
  const std::size_t first = CheckedCount(ReadTraceFile());
  Run(LetRun(std::chrono::milliseconds(500)));

  const Bytes file = ReadTraceFile();
  const std::size_t second = CheckedCount(file);
  EXPECT_GT(first, 0u);
  EXPECT_GT(second, 0u);
  // One banner and one unbroken run of the box's output, from somewhere after what the first capture had.
  const auto place = test_support::PlaceInDebugText(AfterBanner(file), box.sim.BoxNow().DebugBytesProduced());
  ASSERT_TRUE(place.has_value());
  EXPECT_GT(*place, first);
  EXPECT_EQ(box.Writes().size(), 6u);
}

TEST_F(DebugTrace, TraceFileThatCannotBeCreated) {
  // A directory by the file's name: creating the file fails, for root as for anyone.
  std::filesystem::create_directory(TraceFile::kName);
  auto& box = Box();
  Run([](HeadlessDialog& dialog) {
    EXPECT_EQ(dialog.Text(kTraceMessageText), TraceCaptureDialog::kCannotOpenText);
    EXPECT_TRUE(dialog.Click(ui::kIdOk));
  });
  // The dialog's text names no reason; the log names the file in full, after the system's reason, whose
  // words are the system's own.
  const std::string full = platform::Utf8FromPath(std::filesystem::absolute(TraceFile::kName));
  std::vector<::testing::Matcher<std::string>> expected(kClicked.begin(), kClicked.end());
  expected.insert(expected.end(),
                  {::testing::Eq(" Debug port opened."),
                   ::testing::AllOf(::testing::StartsWith(" The trace file cannot be created ("),
                                    ::testing::EndsWith("): " + full)),
                   ::testing::Eq(LogLine(0)), ::testing::Eq(" ")});
  EXPECT_THAT(box.log.Lines(), ElementsAreArray(expected));
  // No second "/d" from the dialog.
  EXPECT_THAT(box.Writes(), ElementsAre(kDebugOn, kDebugOff));
  EXPECT_TRUE(std::filesystem::is_directory(TraceFile::kName));
}

TEST_F(DebugTrace, AWorkingFolderThatWillNotTakeTheFileSendsItToTheUsersFolderAndSaysSoAtOnce) {
  // As the install folder under Program Files is for a user without an administrator's rights, whose
  // Documents folder may be named in any script.
  std::filesystem::create_directory(TraceFile::kName);
  const std::filesystem::path users_folder =
      std::filesystem::absolute(platform::PathFromUtf8("\u042e\u0440\u0438\u0439 \u6587\u66f8"));
  std::filesystem::create_directory(users_folder);
  const std::filesystem::path moved = users_folder / TraceFile::kName;
  const std::string moved_line = " Trace file: " + platform::Utf8FromPath(moved);
  auto& box = Box();
  Run(
      [&](HeadlessDialog& dialog) {
        EXPECT_THAT(box.log.Lines(), Contains(moved_line)) << "while the capture runs";
        LetRun(std::chrono::seconds(1))(dialog);
      },
      {.fallback_folder = users_folder});

  const std::size_t count = CheckedCount(ReadTraceFile(moved));
  EXPECT_GT(count, 0u);
  EXPECT_THAT(box.log.Lines(),
              ElementsAreArray(Join({kClicked, {" Debug port opened.", moved_line, LogLine(count), " "}})));
}

// Wherever the program was started, the log says where the file is.
TEST_F(DebugTrace, AWritableWorkingFolderKeepsTheFileWhoseFullPathTheLogNames) {
  const std::filesystem::path users_folder = std::filesystem::absolute("documents");
  std::filesystem::create_directory(users_folder);
  auto& box = Box();
  Run(LetRun(std::chrono::seconds(1)), {.fallback_folder = users_folder});

  const std::size_t count = CheckedCount(ReadTraceFile());
  EXPECT_THAT(box.log.Lines(),
              ElementsAreArray(Join({kClicked, {" Debug port opened.", FileLine(), LogLine(count), " "}})));
  EXPECT_FALSE(std::filesystem::exists(users_folder / TraceFile::kName));
}

TEST_F(DebugTrace, EveryWayOfDismissingStopsTheCaptureAlike) {
  // 200 bytes at each start: the first reply takes 60, the capture the other 140.
  constexpr sim::DebugConfig kBurstOnly{.bytes_per_second = 0, .first_burst = 200};
  for (const Dismissal how :
       {Dismissal::OkButton, Dismissal::Enter, Dismissal::Escape, Dismissal::CloseBox}) {
    SCOPED_TRACE(static_cast<int>(how));
    auto& box = Box(kBurstOnly);
    Run(LetRun(std::chrono::seconds(1), how));
    const Bytes file = ReadTraceFile();
    EXPECT_EQ(CheckedCount(file), 140u);
    EXPECT_EQ(AfterBanner(file), DebugText(60, 140));
    EXPECT_THAT(box.log.Lines(),
                ElementsAreArray(Join({kClicked, {" Debug port opened.", FileLine(), LogLine(140), " "}})));
    EXPECT_THAT(box.Writes(), ElementsAre(kDebugOn, kDebugOn, kDebugOff));
  }
}

TEST_F(DebugTrace, BoxUnpluggedDuringTheCapture) {
  auto& box = Box();
  Run([&box](HeadlessDialog& dialog) {
    const sim::SimTime until = box.sim.clock.Now() + std::chrono::seconds(1);
    EXPECT_TRUE(WaitUntil([&] { return box.sim.clock.Now() >= until; }));
    box.sim.driver.Unplug(box.sim.port_name);
    EXPECT_TRUE(dialog.Click(ui::kIdOk));
  });
  const Bytes file = ReadTraceFile();
  const std::size_t count = CheckedCount(file);
  EXPECT_GT(count, 0u);
  EXPECT_EQ(AfterBanner(file), DebugText(box.session.Channel().LastReplyLength(), count));
  // The "/q" has nowhere to go.
  EXPECT_THAT(box.log.Lines(),
              ElementsAreArray(
                  Join({kClicked, {" Debug port opened.", FileLine()}, kWriteError, {LogLine(count), " "}})));
  EXPECT_EQ(box.session.Link().Status(), LinkStatus::WriteError);
}

// The command's own frames report and record a failed write and go on; the dialog's "/d" fails silently.
TEST_F(DebugTrace, WriteFailuresAreReportedAndTheCommandGoesOn) {
  using sim::WriteFault;
  struct Case {
    const char* fault;
    sim::WriteFaultRule rule;
    std::vector<std::string> lines;
    LinkStatus status;
  };
  const Case cases[] = {
      {"every \"/d\" fails", sim::FaultOnWritesStartingWith(kDebugOn, {WriteFault::Fails}),
       Join({kClicked, kWriteError, {" Enable Debug port.", FileLine(), LogLine(0), " "}}),
       LinkStatus::WriteError},
      {"no wait event for any \"/d\"", sim::FaultOnWritesStartingWith(kDebugOn, {WriteFault::NoWaitEvent}),
       Join({kClicked,
             {" Writefile fail to creat event !!!!"},
             kWriteError,
             {" Enable Debug port.", FileLine(), LogLine(0), " "}}),
       LinkStatus::WriteError},
      {"the first \"/d\" is cut short", sim::FaultOnWriteNumber(1, {WriteFault::Short, 1}),
       Join({kClicked, {" Enable Debug port.", FileLine(), LogLine(0), " "}}), LinkStatus::ShortWrite},
      {"every \"/q\" fails", sim::FaultOnWritesStartingWith(kDebugOff, {WriteFault::Fails}),
       Join({kClicked, kWriteError, {" Enable Debug port.", FileLine()}, kWriteError, {LogLine(0), " "}}),
       LinkStatus::WriteError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    // A box whose debug output never comes keeps the count at 0 whatever reaches it.
    auto& box = Box({.bytes_per_second = 0, .first_burst = 0});
    box.sim.driver.Faults(box.sim.port_name).write = c.rule;
    Run(LetRun(std::chrono::milliseconds(500)));
    EXPECT_THAT(box.log.Lines(), ElementsAreArray(c.lines));
    EXPECT_EQ(box.session.Link().Status(), c.status);
    EXPECT_EQ(ReadTraceFile(), Banner());
  }
}

TEST_F(DebugTrace, PortThatCannotBeOpenedEndsTheCommand) {
  auto& box = Box();
  box.sim.driver.AddBusyPort("COM7");
  box.session.Link().SetPortName("COM7");
  EXPECT_EQ(RunDebugTrace(box.session, host).outcome, TraceOutcome::PortNotReady);
  EXPECT_THAT(box.log.Lines(),
              ElementsAreArray(Join({kClicked,
                                     {" ", " Can't initial serial port. ",
                                      " Please check hardware connection and", " try again.", " "}})));
  EXPECT_THAT(host.Opened(), IsEmpty());
  EXPECT_THAT(box.Writes(), IsEmpty());
  EXPECT_FALSE(std::filesystem::exists(TraceFile::kName));
  EXPECT_EQ(box.session.Link().Status(), LinkStatus::OpenFailed);
}

// What the command came to is its own value: the file the bytes went into and how many there are.
TEST_F(DebugTrace, TheResultNamesTheFileAndItsByteCount) {
  const std::filesystem::path users_folder = std::filesystem::absolute("documents");
  std::filesystem::create_directory(users_folder);
  Box();
  const TraceResult kept = Run(LetRun(std::chrono::seconds(1)), {.fallback_folder = users_folder});
  EXPECT_EQ(kept.outcome, TraceOutcome::Captured);
  EXPECT_EQ(kept.file, TraceFile::kName);
  EXPECT_EQ(static_cast<std::size_t>(kept.bytes), AfterBanner(ReadTraceFile()).size());

  std::filesystem::remove(TraceFile::kName);
  std::filesystem::create_directory(TraceFile::kName);
  const TraceResult moved = Run(LetRun(std::chrono::seconds(1)), {.fallback_folder = users_folder});
  EXPECT_EQ(moved.outcome, TraceOutcome::Captured);
  EXPECT_EQ(moved.file, (users_folder / TraceFile::kName).string());
  EXPECT_EQ(static_cast<std::size_t>(moved.bytes), AfterBanner(ReadTraceFile(moved.file)).size());

  const TraceResult refused = Run([](HeadlessDialog& dialog) { EXPECT_TRUE(dialog.Click(ui::kIdOk)); });
  EXPECT_EQ(refused.outcome, TraceOutcome::FileNotCreated);
  EXPECT_EQ(refused.bytes, 0);
}

}  // namespace
}  // namespace tolvarine
