// tolvarine-cli doctor on a machine whose sysfs, /dev, udev data and process list are temporary
// directories, with tolvarine-sim's pseudo-terminal behind the listed USB adapter: the real port list, the
// real serial code, the real survey and the simulator process, the runner in this process.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "cli/cli_runner.h"
#include "cli/exit_codes.h"
#include "platform/linux/linux_system_survey.h"
#include "platform/linux/sysfs_port_registry.h"
#include "platform/posix/posix_serial_driver.h"
#include "platform/posix/system_clock.h"
#include "support/temporary_directory.h"

namespace tolvarine::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::Not;

void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// An FTDI adapter as ttyUSB0 whose node leads to the simulator's terminal, udev's data on it and a running
// modem manager.
class CliDoctorOnSim : public testing::Test {
 protected:
  CliDoctorOnSim() {
    pty_ = sim_.ReadLine(10s).value_or("");
    const fs::path sys = roots_.sysfs;
    const fs::path usb = sys / "devices" / "usb1" / "1-1";
    const fs::path port = usb / "1-1:1.0" / "ttyUSB0";
    fs::create_directories(port);
    fs::create_directories(sys / "bus" / "usb-serial" / "drivers" / "ftdi_sio");
    fs::create_directory_symlink(sys / "bus" / "usb-serial" / "drivers" / "ftdi_sio", port / "driver");
    Write(usb / "idVendor", "0403\n");
    Write(usb / "idProduct", "6001\n");
    Write(usb / "serial", "TV0012345\n");
    Write(port / "latency_timer", "16\n");
    fs::create_directories(sys / "class" / "tty" / "ttyUSB0");
    fs::create_directory_symlink(port, sys / "class" / "tty" / "ttyUSB0" / "device");
    Write(sys / "class" / "tty" / "ttyUSB0" / "dev", "188:0\n");
    Write(roots_.udev_data / "c188:0", "E:ID_VENDOR_ID=0403\n");
    fs::create_directories(roots_.dev / "serial" / "by-id");
    fs::create_symlink(pty_, roots_.dev / "ttyUSB0");
    fs::create_symlink("../../ttyUSB0", by_id_);
    Write(roots_.proc / "412" / "comm", "ModemManager\n");
    Write(roots_.os_release.front(), "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
  }

  int Run(std::vector<const char*> argv) {
    argv.insert(argv.begin(), {"tolvarine-cli", "doctor"});
    out_.str("");
    err_.str("");
    platform::posix::PosixSerialDriver driver;
    platform::linux_sysfs::SysfsPortRegistry registry(roots_.sysfs, roots_.dev);
    platform::linux_sysfs::LinuxSystemSurvey survey(roots_);
    platform::posix::SystemClock clock;
    platform::SystemParts platform{.driver = driver, .registry = registry, .clock = clock, .survey = &survey};
    return cli::RunCli(static_cast<int>(argv.size()), argv.data(), platform, out_, err_);
  }

  // What the simulator reported after its end: every frame it received (-v), nothing else.
  std::vector<std::string> FramesTheBoxGot() {
    sim_.Signal(SIGTERM);
    std::vector<std::string> lines;
    while (std::optional<std::string> line = sim_.ReadLine(10s)) {
      lines.push_back(*line);
    }
    return lines;
  }

  BackgroundProgram sim_{{TOLVARINE_SIM_PATH, "-v"}, /*with_errors=*/true};
  std::string pty_;
  test_support::TemporaryDirectory machine_;
  platform::linux_sysfs::SystemRoots roots_{.sysfs = machine_.Path() / "sys",
                                            .dev = machine_.Path() / "dev",
                                            .udev_data = machine_.Path() / "run" / "udev" / "data",
                                            .proc = machine_.Path() / "proc",
                                            .os_release = {machine_.Path() / "etc" / "os-release"}};
  const fs::path by_id_ = roots_.dev / "serial" / "by-id" / "usb-FTDI_FT232R_TV0012345-if00-port0";
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(CliDoctorOnSim, AUsablePortIsDescribedOpenedWithoutAByteAndTheModemManagerNamed) {
  ASSERT_FALSE(pty_.empty()) << "tolvarine-sim printed no port";
  const std::string node = (roots_.dev / "ttyUSB0").string();

  EXPECT_EQ(Run({}), cli::kExitSuccess) << err_.str();
  std::istringstream text(out_.str());
  std::string version;
  std::string system;
  std::getline(text, version);
  std::getline(text, system);
  EXPECT_EQ(version, "Tolvarine Utility Application 0.2.0.6");
  EXPECT_THAT(system, ::testing::MatchesRegex("System: Linux .*, Debian GNU/Linux 12 \\(bookworm\\)"));
  const std::string rest((std::istreambuf_iterator<char>(text)), std::istreambuf_iterator<char>());
  EXPECT_EQ(
      rest,
      "Programs that take serial ports: ModemManager runs, brltty does not run\n"
      "\n" +
          node +
          "\n"
          "  driver: ftdi_sio\n"
          "  USB: 0403:6001, serial number TV0012345\n"
          "  stable name: " +
          by_id_.string() +
          "\n"
          "  the box may be on it: yes, it is a USB device\n"
          "  opens: yes, for this user (closed again at once, nothing sent)\n"
          "  latency timer: 16 ms (this program asks the driver for low latency while it has the port "
          "open)\n"
          "  ModemManager: runs, and udev does not tell it to leave this port alone (no "
          "ID_MM_DEVICE_IGNORE): it may send modem commands to the box when the port appears\n"
          "  to do: To keep ModemManager off this port, put the line ATTRS{idVendor}==\"0403\", "
          "ATTRS{idProduct}==\"6001\", ENV{ID_MM_DEVICE_IGNORE}=\"1\" into "
          "/etc/udev/rules.d/70-tolvarine.rules, run \"sudo udevadm control --reload-rules\" and plug the "
          "box in again; or stop it while you use the box: \"sudo systemctl stop ModemManager\".\n"
          "\n"
          "Result: a port the box may be on is usable: " +
          node + "\n");

  // Named by its stable name, the same adapter.
  EXPECT_EQ(Run({"--port", by_id_.c_str(), "--json"}), cli::kExitSuccess) << err_.str();
  const nlohmann::json doctor = nlohmann::json::parse(out_.str())["doctor"];
  ASSERT_EQ(doctor["ports"].size(), 1U);
  const nlohmann::json& port = doctor["ports"][0];
  EXPECT_EQ(port["name"], by_id_.string());
  EXPECT_EQ(port["driver"], "ftdi_sio");
  EXPECT_EQ(port["usb_id"], "0403:6001");
  EXPECT_EQ(port["opens"], true);
  EXPECT_EQ(port["port_problem"], nullptr);
  EXPECT_EQ(port["latency_timer_ms"], 16);
  EXPECT_EQ(port["port_takers"][0]["name"], "ModemManager");
  EXPECT_EQ(port["port_takers"][0]["would_take"], true);
  EXPECT_EQ(doctor["verdict"], "port_usable");

  EXPECT_THAT(FramesTheBoxGot(), ::testing::IsEmpty());
}

TEST_F(CliDoctorOnSim, AnAbsentPortIsSaidToBeAbsentWithWhatToDo) {
  const std::string absent = (roots_.dev / "ttyUSB9").string();

  EXPECT_EQ(Run({"--port", absent.c_str()}), cli::kExitNoPort);
  EXPECT_THAT(out_.str(), HasSubstr("\n" + absent +
                                    "\n"
                                    "  the box may be on it: yes, it was named with --port\n"
                                    "  opens: no\n"
                                    "  problem: There is no serial port " +
                                    absent + "; check that the box is plugged in.\n\n"));
  EXPECT_THAT(out_.str(), HasSubstr("Result: the port named is not present"));

  EXPECT_EQ(Run({"--port", absent.c_str(), "--json"}), cli::kExitNoPort);
  const nlohmann::json report = nlohmann::json::parse(out_.str());
  const nlohmann::json& port = report["doctor"]["ports"][0];
  EXPECT_EQ(port["opens"], false);
  EXPECT_EQ(port["port_problem"]["kind"], "absent");
  EXPECT_EQ(port["port_problem"]["message"][0],
            "There is no serial port " + absent + "; check that the box is plugged in.");
  EXPECT_EQ(report["doctor"]["verdict"], "no_port");
  EXPECT_EQ(report["exit_code"], cli::kExitNoPort);
}

// What a user attaches when asking for help: the versions and the ports, and nothing that names the
// machine, the user or their home.
TEST_F(CliDoctorOnSim, TheReportHoldsTheVersionsAndThePortsAndNothingPrivate) {
  const test_support::TemporaryDirectory folder;
  const fs::path file = folder.Path() / "report.txt";
  EXPECT_EQ(Run({"--report", file.c_str()}), cli::kExitSuccess) << err_.str();

  std::ifstream in(file);
  const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(report, out_.str());
  EXPECT_THAT(report, HasSubstr("Tolvarine Utility Application 0.2.0.6\nSystem: Linux "));
  EXPECT_THAT(report, HasSubstr((roots_.dev / "ttyUSB0").string() + "\n"));

  char host[256] = {};
  ASSERT_EQ(::gethostname(host, sizeof(host) - 1), 0);
  std::vector<std::string> private_words = {host};
  if (const passwd* user = ::getpwuid(::getuid()); user != nullptr) {
    private_words.emplace_back(user->pw_name);
    private_words.emplace_back(user->pw_dir);
  }
  if (const char* home = std::getenv("HOME"); home != nullptr) {
    private_words.emplace_back(home);
  }
  for (const std::string& word : private_words) {
    if (word.size() > 1) {  // "/" as a home is in every path
      EXPECT_THAT(report, Not(HasSubstr(word))) << word;
    }
  }
}

}  // namespace
}  // namespace tolvarine::e2e
