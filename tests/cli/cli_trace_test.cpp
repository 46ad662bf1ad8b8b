// tolvarine-cli trace on a simulated box, on virtual time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli_runner.h"
#include "cli/exit_codes.h"
#include "cli/followed_output.h"
#include "sim/sim_bench.h"
#include "support/cli_fixture.h"
#include "support/posix/small_file_system.h"
#include "support/temporary_directory.h"
#include "trace/trace_bench.h"
#include "trace/trace_capture_dialog.h"

namespace tolvarine::cli {
namespace {

using test_support::Banner;
using test_support::Bytes;
using test_support::ReadTraceFile;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class CliTrace : public test_support::CliOnSimulatedBox {
 protected:
  explicit CliTrace(sim::BoxConfig config = {}) : CliOnSimulatedBox(std::move(config)) {}

  // The log lines the trace command added after Check Device's.
  [[nodiscard]] std::vector<std::string> TraceLines() const {
    std::vector<std::string> lines;
    std::istringstream in(out_.str());
    bool started = false;
    for (std::string line; std::getline(in, line);) {
      started = started || line == " Click on \"Debug Trace\"";
      // The capture dialog's text comes between the log lines; the trace's log lines all begin with a blank.
      if (started && line.starts_with(' ')) {
        lines.push_back(line);
      }
    }
    return lines;
  }

  // Where the log says the capture went: the file's full path.
  static std::string FileLine() {
    return " Trace file: " + std::filesystem::absolute(TraceFile::kName).string();
  }

  test_support::TemporaryWorkingDirectory scratch_;
  test_support::StandardInputFromNull input_;
};

TEST_F(CliTrace, CapturesForTheGivenSecondsThenStopsAsOkWould) {
  EXPECT_EQ(Run({"trace", "--seconds", "2"}), kExitSuccess);
  const Bytes file = ReadTraceFile();
  ASSERT_GT(file.size(), Banner().size());
  const std::size_t count = file.size() - Banner().size();
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 48), Banner());
  EXPECT_TRUE(test_support::PlaceInDebugText(Bytes(file.begin() + 48, file.end()), 1000).has_value());
  EXPECT_THAT(TraceLines(), ElementsAre(" Click on \"Debug Trace\"", " Debug port opened.", FileLine(),
                                        " Log " + std::to_string(count) + " bytes of Trace", " "));
  EXPECT_THAT(out_.str(), HasSubstr(TraceCaptureDialog::kStartedText));
  // Two seconds of the box's time, at about 2000 bytes a second.
  EXPECT_GT(count, 2000u);
  EXPECT_TRUE(sim_.driver.AllClosed());
}

TEST_F(CliTrace, EnterAtATerminalStopsTheCapture) {
  // Standard input is a terminal on which the user has already pressed Enter.
  int master = -1;
  int slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  ::dup2(slave, STDIN_FILENO);
  ::close(slave);
  ASSERT_EQ(::write(master, "\n", 1), 1);

  EXPECT_EQ(Run({"trace"}), kExitSuccess);
  ::close(master);
  const std::size_t count = ReadTraceFile().size() - Banner().size();
  EXPECT_THAT(TraceLines(), ElementsAre(" Click on \"Debug Trace\"", " Debug port opened.", FileLine(),
                                        " Log " + std::to_string(count) + " bytes of Trace", " "));
}

// The dialog's text names the usual file whatever was asked for; the log names the file in full and why.
TEST_F(CliTrace, TraceFileThatCannotBeCreatedFailsNamingItsPathAndTheReason) {
  std::filesystem::create_directory(TraceFile::kName);
  const std::string full = (std::filesystem::current_path() / "no such folder" / "box.trace").string();
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{},
       " The trace file cannot be created (Is a directory): " +
           (std::filesystem::current_path() / TraceFile::kName).string()},
      {{"--output", "no such folder/box.trace"},
       " The trace file cannot be created (No such file or directory): " + full},
  };
  for (const auto& [more, said] : cases) {
    out_.str("");
    std::vector<std::string> args = {"trace", "--seconds", "2", "--json"};
    args.insert(args.end(), more.begin(), more.end());
    EXPECT_EQ(Run(args), kExitFailed);
    EXPECT_THAT(err_.str(), HasSubstr(TraceCaptureDialog::kCannotOpenText));
    const nlohmann::json report = nlohmann::json::parse(out_.str());
    EXPECT_EQ(report["trace"]["capturing"], false);
    EXPECT_EQ(report["trace"]["bytes"], 0);
    err_.str("");
  }
}

// A disk that fills during the capture: the file keeps the beginning it took, whole, and the run is a
// failure that says how much of the capture the file holds; the report's count is the file's.
class CliTraceOnAFullDisk : public CliTrace {
 protected:
  CliTraceOnAFullDisk() : CliTrace({.debug = {.bytes_per_second = 20000}}) {}
  test_support::SmallFileSystem disk_{"16k"};
};

TEST_F(CliTraceOnAFullDisk, FailsWithWhatTheFileHolds) {
  if (!disk_.Mounted()) {
    GTEST_SKIP() << "this process may not mount a file system of its own";
  }
  struct Case {
    std::string file;
    bool regular;
  };
  const Case cases[] = {{(disk_.Path() / "box.trace").string(), true}, {"/dev/full", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    out_.str("");
    EXPECT_EQ(Run({"trace", "--seconds", "2", "--output", c.file, "--json"}), kExitFailed);
    const nlohmann::json report = nlohmann::json::parse(out_.str());
    const std::int64_t in_file = report["trace"]["bytes"];
    if (c.regular) {
      std::ifstream in(c.file, std::ios::binary);
      const Bytes file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      ASSERT_GT(file.size(), Banner().size());
      EXPECT_EQ(in_file, static_cast<std::int64_t>(file.size() - Banner().size()));
      EXPECT_TRUE(test_support::PlaceInDebugText(Bytes(file.begin() + 48, file.end()), 1000).has_value());
    } else {
      EXPECT_EQ(in_file, 0);
    }
    EXPECT_EQ(report["trace"]["write_error"], "No space left on device");
    EXPECT_THAT(err_.str(), HasSubstr(" Only " + std::to_string(in_file) +
                                      " of these bytes reached the trace file (No space left on device): " +
                                      c.file + " !!!!\n"));
    err_.str("");
  }
}

TEST_F(CliTrace, FollowedCaptureStreamsWhatTheChosenFileHolds) {
  EXPECT_EQ(Run({"trace", "--seconds", "2", "--follow", "--output", "box.trace"}), kExitSuccess);
  EXPECT_FALSE(std::filesystem::exists(TraceFile::kName));
  std::ifstream in("box.trace", std::ios::binary);
  const Bytes file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_GT(file.size(), Banner().size() + 2000);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 48), Banner());
  const Bytes captured(file.begin() + 48, file.end());

  // Between the dialog's text and the log's count line: the bytes, escaped, and the line the capture left
  // open ended.
  const std::string out = out_.str();
  const std::string dialog_end = "[OK]\n";
  const std::size_t start = out.find(dialog_end) + dialog_end.size();
  const std::size_t end = out.find(" Log " + std::to_string(captured.size()) + " bytes of Trace");
  ASSERT_NE(end, std::string::npos) << out;
  const std::string ended = captured.back() == '\n' ? "" : "\n";
  EXPECT_EQ(out.substr(start, end - start), EscapedBytes(captured) + ended);
  EXPECT_THAT(out, HasSubstr("lv=7\\x1a\\x00\r\n"));  // the box's lines, their odd bytes escaped
  EXPECT_THAT(err_.str(), HasSubstr("capturing into box.trace"));
}

TEST_F(CliTrace, UsageErrorsReadAsSentencesAndTouchNothing) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"trace"}, "--seconds N is needed when standard input is not a terminal"},
      {{"trace", "--seconds", "-1"}, "--seconds -1: the number of seconds must be 0 or more"},
      {{"trace", "--seconds", "soon"},
       "--seconds soon: the number of seconds must be a whole number, 0 or more"},
      {{"trace", "--seconds", "99999999999"}, "--seconds 99999999999: the number of seconds must be at most"},
      {{"trace", "--seconds", "1", "--output", ""}, "--output needs a file name"},
  };
  for (const auto& [args, said] : cases) {
    err_.str("");
    EXPECT_EQ(Run(args), kExitUsage) << said;
    EXPECT_THAT(err_.str(), HasSubstr("tolvarine-cli trace: " + said));
  }
  EXPECT_THAT(sim_.driver.OpenAttempts(), IsEmpty());
}

}  // namespace
}  // namespace tolvarine::cli
