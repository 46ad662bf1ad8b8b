// tolvarine-cli ports on a machine whose sysfs and /dev are temporary directories, with tolvarine-sim's
// pseudo-terminal behind the listed node: the real sysfs listing, the real serial code and the simulator
// process, the runner in this process so that the roots can be pointed elsewhere.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "cli/cli_runner.h"
#include "cli/exit_codes.h"
#include "platform/linux/sysfs_port_registry.h"
#include "platform/posix/posix_serial_driver.h"
#include "platform/posix/system_clock.h"
#include "support/temporary_directory.h"

namespace tolvarine::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(CliPorts, ListsTheByIdLinkToTheBoxsNodeAndProbingFindsTheBox) {
  BackgroundProgram sim({TOLVARINE_SIM_PATH});
  const std::string pty = sim.ReadLine(10s).value_or("");
  ASSERT_FALSE(pty.empty()) << "tolvarine-sim printed no port";

  // sysfs: a USB converter whose terminal is ttyUSB0; /dev: ttyUSB0 leads to the simulator's terminal, and
  // udev's stable name to ttyUSB0.
  const test_support::TemporaryDirectory machine;
  const fs::path sys = machine.Path() / "sys";
  const fs::path device = sys / "devices" / "usb1" / "1-1" / "1-1:1.0" / "ttyUSB0";
  fs::create_directories(device);
  fs::create_directories(sys / "bus" / "usb-serial" / "drivers" / "ftdi_sio");
  fs::create_directory_symlink(sys / "bus" / "usb-serial" / "drivers" / "ftdi_sio", device / "driver");
  fs::create_directories(sys / "class" / "tty" / "ttyUSB0");
  fs::create_directory_symlink(device, sys / "class" / "tty" / "ttyUSB0" / "device");
  std::ofstream(sys / "devices" / "usb1" / "1-1" / "idVendor") << "0403\n";
  std::ofstream(sys / "devices" / "usb1" / "1-1" / "idProduct") << "6001\n";
  const fs::path dev = machine.Path() / "dev";
  fs::create_directories(dev / "serial" / "by-id");
  fs::create_symlink(pty, dev / "ttyUSB0");
  const fs::path by_id = dev / "serial" / "by-id" / "usb-Tolvarine_Box_TV0012345-if00-port0";
  fs::create_symlink("../../ttyUSB0", by_id);

  platform::posix::PosixSerialDriver driver;
  platform::linux_sysfs::SysfsPortRegistry registry(sys, dev);
  platform::posix::SystemClock clock;
  platform::SystemParts platform{.driver = driver, .registry = registry, .clock = clock};
  const auto run = [&platform](std::vector<const char*> argv, std::ostringstream& out) {
    std::ostringstream err;
    argv.insert(argv.begin(), "tolvarine-cli");
    const int code = cli::RunCli(static_cast<int>(argv.size()), argv.data(), platform, out, err);
    EXPECT_EQ(code, cli::kExitSuccess) << err.str();
    return out.str();
  };

  std::ostringstream listed;
  EXPECT_EQ(run({"ports"}, listed),
            (dev / "ttyUSB0").string() + " driver=ftdi_sio usb=0403:6001 by-id=" + by_id.string() + "\n");

  std::ostringstream probed;
  const nlohmann::json report = nlohmann::json::parse(run({"ports", "--probe", "--json"}, probed));
  ASSERT_EQ(report["ports"].size(), 1U);
  EXPECT_EQ(report["ports"][0]["stable_paths"], nlohmann::json::array({by_id.string()}));
  EXPECT_EQ(report["ports"][0]["box"], true);
}

}  // namespace
}  // namespace tolvarine::e2e
