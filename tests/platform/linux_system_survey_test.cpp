// The Linux survey over a small machine of files: sysfs with three USB adapters, udev's data on two of them,
// a process list, and /dev with a stable link and a node sysfs has no terminal for.
#include "platform/linux/linux_system_survey.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/sysfs_port_registry.h"
#include "support/temporary_directory.h"

namespace tolvarine::platform::linux_sysfs {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

class FakeMachine : public testing::Test {
 protected:
  FakeMachine() {
    // ttyUSB0: an FTDI adapter with its latency timer, udev's data without the modem manager's mark.
    AddUsbAdapter("ttyUSB0", "usb1/1-1", "ftdi_sio", "0403:6001", "188:0");
    Write(Terminal("ttyUSB0") / "device" / "latency_timer", "16\n");
    Write(roots_.udev_data / "c188:0", "S:serial/by-id/usb-FTDI-if00-port0\nE:ID_VENDOR=FTDI\nG:systemd\n");
    // ttyUSB1: a CH340 adapter that udev tells the modem manager to leave alone.
    AddUsbAdapter("ttyUSB1", "usb1/1-2", "ch341-uart", "1a86:7523", "188:1");
    Write(roots_.udev_data / "c188:1", "E:ID_MM_DEVICE_IGNORE=1\n");
    // ttyACM0: a modem-class device udev keeps nothing on.
    AddUsbAdapter("ttyACM0", "usb2/2-1", "cdc_acm", "2341:0043", "166:0");

    fs::create_directories(roots_.dev / "serial" / "by-id");
    for (const char* node : {"ttyUSB0", "ttyUSB1", "ttyACM0", "pts7"}) {
      Write(roots_.dev / node, "");
    }
    fs::create_symlink("../../ttyUSB0", roots_.dev / "serial" / "by-id" / "usb-FTDI-if00-port0");

    Write(roots_.proc / "1" / "comm", "systemd\n");
    Write(roots_.proc / "412" / "comm", "ModemManager\n");
    Write(roots_.proc / "977" / "comm", "brltty\n");
    Write(roots_.proc / "sys" / "comm", "ModemManager\n");  // not a process: its name is no number
    Write(roots_.os_release.front(),
          "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
  }

  fs::path Terminal(const std::string& name) const { return roots_.sysfs / "class" / "tty" / name; }

  // The kernel's shape of a USB adapter's terminal: the port below the interface below the USB device.
  void AddUsbAdapter(const std::string& name, const std::string& usb_device, const std::string& driver,
                     const std::string& usb_id, const std::string& numbers) {
    const fs::path usb = roots_.sysfs / "devices" / usb_device;
    const fs::path port = usb / (fs::path(usb_device).filename().string() + ":1.0") / name;
    fs::create_directories(port);
    fs::create_directories(roots_.sysfs / "bus" / driver);
    fs::create_directory_symlink(roots_.sysfs / "bus" / driver, port / "driver");
    Write(usb / "idVendor", usb_id.substr(0, 4) + "\n");
    Write(usb / "idProduct", usb_id.substr(5) + "\n");
    fs::create_directories(Terminal(name));
    fs::create_directory_symlink(port, Terminal(name) / "device");
    Write(Terminal(name) / "dev", numbers + "\n");
  }

  PortSurroundings SurroundingsOf(const std::string& port_name) {
    SysfsPortRegistry registry(roots_.sysfs, roots_.dev);
    return LinuxSystemSurvey(roots_).Surroundings(port_name, registry.Describe(port_name));
  }

  test_support::TemporaryDirectory directory_;
  SystemRoots roots_{.sysfs = directory_.Path() / "sys",
                     .dev = directory_.Path() / "dev",
                     .udev_data = directory_.Path() / "run" / "udev" / "data",
                     .proc = directory_.Path() / "proc",
                     .os_release = {directory_.Path() / "etc" / "os-release"}};
};

TEST_F(FakeMachine, TellsWhatTheRunningPortTakersWouldDoWithEachPortAndTheLatencyTimer) {
  struct Case {
    std::string port;
    std::optional<unsigned> latency_timer_ms;
    std::optional<bool> modem_manager_takes;
    bool braille_driver_takes;
  };
  const std::string dev = roots_.dev.string();
  const Case cases[] = {
      {dev + "/ttyUSB0", 16, true, true},
      {dev + "/serial/by-id/usb-FTDI-if00-port0", 16, true, true},  // the stable name leads to ttyUSB0
      {dev + "/ttyUSB1", std::nullopt, false, true},
      {dev + "/ttyACM0", std::nullopt, std::nullopt, false},  // udev keeps nothing: not known
      {dev + "/pts7", std::nullopt, false, false},            // no terminal in sysfs, no USB adapter
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.port);
    const PortSurroundings surroundings = SurroundingsOf(c.port);
    EXPECT_EQ(surroundings.latency_timer_ms, c.latency_timer_ms);
    ASSERT_EQ(surroundings.takers.size(), 2U);
    EXPECT_EQ(surroundings.takers[0].name, "ModemManager");
    EXPECT_EQ(surroundings.takers[0].would_take, c.modem_manager_takes);
    EXPECT_EQ(surroundings.takers[1].name, "brltty");
    EXPECT_EQ(surroundings.takers[1].would_take, c.braille_driver_takes);
    for (const TakerVerdict& taker : surroundings.takers) {
      // Advice exactly where the port may be taken, and never to remove the program.
      EXPECT_EQ(taker.advice.empty(), taker.would_take == false) << taker.name;
      EXPECT_THAT(taker.advice, ::testing::Not(HasSubstr("remove")));
      EXPECT_THAT(taker.advice, ::testing::Not(HasSubstr("uninstall")));
    }
  }
}

TEST_F(FakeMachine, TheAdviceNamesTheAdapterInTheRuleItGives) {
  const PortSurroundings usb0 = SurroundingsOf((roots_.dev / "ttyUSB0").string());
  EXPECT_THAT(
      usb0.takers[0].advice,
      HasSubstr("ATTRS{idVendor}==\"0403\", ATTRS{idProduct}==\"6001\", ENV{ID_MM_DEVICE_IGNORE}=\"1\""));
  EXPECT_THAT(usb0.takers[1].advice, HasSubstr("sudo systemctl mask brltty.service"));
}

TEST_F(FakeMachine, OnlyRunningTakersAreAskedAndTheSystemIsNamedWithoutTheHost) {
  std::vector<PortTaker> takers = LinuxSystemSurvey(roots_).PortTakers();
  ASSERT_EQ(takers.size(), 2U);
  EXPECT_TRUE(takers[0].running && takers[1].running);

  fs::remove_all(roots_.proc / "412");
  fs::remove_all(roots_.proc / "977");
  LinuxSystemSurvey quiet(roots_);
  takers = quiet.PortTakers();
  EXPECT_FALSE(takers[0].running || takers[1].running);
  EXPECT_TRUE(quiet.Surroundings((roots_.dev / "ttyUSB0").string(), {}).takers.empty());

  const std::string version = quiet.SystemVersion();
  EXPECT_TRUE(version.starts_with("Linux ")) << version;
  EXPECT_THAT(version, ::testing::EndsWith(", Debian GNU/Linux 12 (bookworm)"));
  char host[256] = {};
  ASSERT_EQ(::gethostname(host, sizeof(host) - 1), 0);
  EXPECT_THAT(version, ::testing::Not(HasSubstr(host)));
}

}  // namespace
}  // namespace tolvarine::platform::linux_sysfs
