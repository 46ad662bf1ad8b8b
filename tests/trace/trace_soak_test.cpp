// The capture end to end on real time: the simulated box served on a pseudo-terminal, tolvarine-cli trace on
// the real serial port code, and the box's debug output at the line's full pace for minutes. Every byte must
// reach the file, in order.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_runner.h"
#include "cli/exit_codes.h"
#include "platform/linux/sysfs_port_registry.h"
#include "platform/posix/posix_serial_driver.h"
#include "platform/posix/system_clock.h"
#include "sim/pty/pty_box_host.h"
#include "support/temporary_directory.h"
#include "trace/trace_bench.h"

namespace tolvarine {
namespace {

using test_support::Banner;
using test_support::Bytes;

// At 115,200 baud a byte takes 87 µs on the wire: the box can send no faster.
constexpr std::uint32_t kFullPace = 1'000'000 / sim::ByteTime(115'200).count();
// About three megabytes.
constexpr int kSeconds = 270;

TEST(TraceSoak, MegabytesAtFullPaceArriveWholeAndInOrder) {
  test_support::TemporaryWorkingDirectory scratch;
  // Standard input as a script has it: the capture ends by --seconds.
  const int saved_input = ::dup(STDIN_FILENO);
  const int null = ::open("/dev/null", O_RDONLY);
  ::dup2(null, STDIN_FILENO);
  ::close(null);

  sim::BoxConfig config;
  config.debug = {.bytes_per_second = kFullPace, .first_burst = 64};
  sim::PtyBoxHost box(config);
  ASSERT_TRUE(box.Valid()) << box.Error();
  std::thread serving([&box] { box.Run(); });

  platform::posix::PosixSerialDriver driver;
  platform::linux_sysfs::SysfsPortRegistry registry;
  platform::posix::SystemClock clock;
  platform::SystemParts machine{.driver = driver, .registry = registry, .clock = clock};
  const std::string seconds = std::to_string(kSeconds);
  const std::vector<const char*> argv{"tolvarine-cli",        "trace",     "--port",
                                      box.PortPath().c_str(), "--seconds", seconds.c_str()};
  std::ostringstream out;
  std::ostringstream err;
  const int code = cli::RunCli(static_cast<int>(argv.size()), argv.data(), machine, out, err);
  box.RequestStop();
  serving.join();
  ::dup2(saved_input, STDIN_FILENO);
  ::close(saved_input);

  EXPECT_EQ(code, cli::kExitSuccess) << out.str() << err.str();
  const Bytes file = test_support::ReadTraceFile();
  ASSERT_GE(file.size(), Banner().size());
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 48), Banner());
  const Bytes captured(file.begin() + 48, file.end());
  EXPECT_NE(out.str().find(" Log " + std::to_string(captured.size()) + " bytes of Trace\n"),
            std::string::npos)
      << out.str();
  // Nine tenths of the line's capacity at least; the rest is slack for the start and the stop.
  EXPECT_GT(captured.size(), std::size_t{kFullPace} * kSeconds * 9 / 10);
  // One unbroken run of the box's text: nothing lost, doubled or reordered. It starts where the reply to the
  // first "/d" ended.
  EXPECT_TRUE(test_support::PlaceInDebugText(captured, 1024).has_value());
  EXPECT_EQ(box.Losses().host_not_reading, 0u);
}

}  // namespace
}  // namespace tolvarine
