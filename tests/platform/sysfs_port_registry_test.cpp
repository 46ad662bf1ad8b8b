#include "platform/linux/sysfs_port_registry.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace tolvarine::platform::linux_sysfs {
namespace {

namespace fs = std::filesystem;

// A sysfs tree in a temporary directory, with the shapes the kernel gives terminals.
class FakeSysfs : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tolvarine-sysfs-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override { fs::remove_all(root_); }

  // A terminal with a device behind it, optionally bound to a driver and with a UART "type".
  void AddPort(const std::string& name, const std::string& device, const std::string& driver = "",
               const std::string& type = "") {
    const fs::path device_dir = root_ / "devices" / device;
    fs::create_directories(device_dir);
    if (!driver.empty()) {
      fs::create_directories(root_ / "bus" / driver);
      fs::create_directory_symlink(root_ / "bus" / driver, device_dir / "driver");
    }
    const fs::path entry = AddTerminal(name);
    fs::create_directory_symlink(device_dir, entry / "device");
    if (!type.empty()) {
      std::ofstream(entry / "type") << type << "\n";
    }
  }
  fs::path AddTerminal(const std::string& name) {
    fs::path entry = root_ / "class" / "tty" / name;
    fs::create_directories(entry);
    return entry;
  }

  fs::path root_;
};

TEST_F(FakeSysfs, ListsTerminalsWithADeviceAndAUartInNaturalOrder) {
  AddPort("ttyUSB10", "usb1/ttyUSB10", "ftdi_sio");
  AddPort("ttyUSB2", "usb1/ttyUSB2", "cp210x");
  AddPort("ttyACM0", "usb1/1-1:1.0", "cdc_acm");
  AddPort("ttyS0", "serial8250", "", "4");
  AddPort("ttyS1", "serial8250-1", "", "0");  // a UART slot with nothing fitted
  AddTerminal("tty0");                        // a virtual console
  AddTerminal("ptmx");

  const PortListing listing = SysfsPortRegistry(root_).ListPorts();
  ASSERT_EQ(listing.status, PortListing::Status::Ok);
  EXPECT_EQ(listing.port_names,
            (std::vector<std::optional<std::string>>{"ttyACM0", "ttyS0", "ttyUSB2", "ttyUSB10"}));
}

TEST_F(FakeSysfs, AMissingOrEmptyClassIsReportedAsSuch) {
  EXPECT_EQ(SysfsPortRegistry(root_).ListPorts().status, PortListing::Status::KeyMissing);
  EXPECT_EQ(SysfsPortRegistry(root_ / "nowhere").ListPorts().status, PortListing::Status::KeyMissing);

  AddTerminal("tty1");
  const PortListing listing = SysfsPortRegistry(root_).ListPorts();
  EXPECT_EQ(listing.status, PortListing::Status::Ok);
  EXPECT_TRUE(listing.port_names.empty());
}

}  // namespace
}  // namespace tolvarine::platform::linux_sysfs
