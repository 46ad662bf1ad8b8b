#include "platform/linux/sysfs_port_registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/temporary_directory.h"

namespace tolvarine::platform::linux_sysfs {
namespace {

namespace fs = std::filesystem;

// A sysfs tree in a temporary directory, with the shapes the kernel gives terminals.
class FakeSysfs : public testing::Test {
 protected:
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

  test_support::TemporaryDirectory directory_;
  const fs::path root_ = directory_.Path();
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

// A USB converter as the kernel shows it: the terminal's device is the converter's port, below the USB
// interface, below the USB device that carries the descriptor strings; udev's by-id link leads to the node.
TEST_F(FakeSysfs, DescribesAUsbConverterAndTheStableLinksToItsNode) {
  const fs::path usb = root_ / "devices" / "usb1" / "1-1";
  AddPort("ttyUSB0", "usb1/1-1/1-1:1.0/ttyUSB0", "ftdi_sio");
  AddPort("ttyACM0", "usb2/2-1/2-1:1.0", "cdc_acm");  // no descriptor strings anywhere above it
  for (const auto& [file, text] :
       {std::pair{"idVendor", "0403"}, std::pair{"idProduct", "6001"}, std::pair{"serial", "TV0012345"},
        std::pair{"manufacturer", "Maker Inc"}, std::pair{"product", "USB Serial"}}) {
    std::ofstream(usb / file) << text << "\n";
  }
  const fs::path dev = root_ / "dev";
  fs::create_directories(dev / "serial" / "by-id");
  std::ofstream(dev / "ttyUSB0").put('\0');
  std::ofstream(dev / "ttyACM0").put('\0');
  fs::create_symlink("../../ttyUSB0", dev / "serial" / "by-id" / "usb-Maker_USB_Serial_TV0012345-if00-port0");

  SysfsPortRegistry registry(root_, dev);
  const std::string usb_port = (dev / "ttyUSB0").string();
  EXPECT_EQ(registry.ListPorts().port_names,
            (std::vector<std::optional<std::string>>{(dev / "ttyACM0").string(), usb_port}));

  const PortDetails details = registry.Describe(usb_port);
  EXPECT_EQ(details.driver, "ftdi_sio");
  EXPECT_EQ(details.usb_id, "0403:6001");
  EXPECT_EQ(details.serial_number, "TV0012345");
  EXPECT_EQ(details.manufacturer, "Maker Inc");
  EXPECT_EQ(details.product, "USB Serial");
  EXPECT_EQ(
      details.stable_paths,
      std::vector<std::string>{(dev / "serial/by-id/usb-Maker_USB_Serial_TV0012345-if00-port0").string()});

  const PortDetails acm = registry.Describe((dev / "ttyACM0").string());
  EXPECT_EQ(acm.driver, "cdc_acm");
  EXPECT_EQ(acm.usb_id, "");
  EXPECT_TRUE(acm.stable_paths.empty());
}

}  // namespace
}  // namespace tolvarine::platform::linux_sysfs
