/*
 * Turns port names into device paths and lists the names a scan tries; only strings are compared,
 * so no device has to exist.
 */
#include "platform/linux/port_names.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolvarine::platform::linux_sysfs {
namespace {

TEST(DevicePath, NamesAnEntryUnderDevOrAnAbsolutePathOfAnyLength) {
  struct Case {
    const char* name;
    std::optional<std::string> path;
  };
  // A name with a leading slash is kept as it is; others get "/dev/" in front, even with a slash
  // inside, as in pts/3. Only the empty name gives no path.
  for (const Case& c : std::vector<Case>{{"ttyUSB0", "/dev/ttyUSB0"},
                                         {"ttyACM12", "/dev/ttyACM12"},
                                         {"pts/3", "/dev/pts/3"},
                                         {"/dev/pts/17", "/dev/pts/17"},
                                         {"abcdefghijklmn", "/dev/abcdefghijklmn"},
                                         {"abcdefghijklmno", "/dev/abcdefghijklmno"},
                                         {"/tmp/a/serial1234567", "/tmp/a/serial1234567"},
                                         {"/dev/serial/by-id/usb-Tolvarine_Box_TV0012345-if00-port0",
                                          "/dev/serial/by-id/usb-Tolvarine_Box_TV0012345-if00-port0"},
                                         {"", std::nullopt}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DevicePath(c.name), c.path);
  }
}

TEST(ScanNames, TriesUsbSerialThenAcmForEachNumber) {
  const std::vector<std::string> names = ScanNames();
  // Numbers 0 to 254 with two names each make 2 * 255 = 510. Number n has ttyUSB at index 2n and
  // ttyACM at 2n + 1, so index 509 is ttyACM254.
  ASSERT_EQ(names.size(), 510U);
  EXPECT_EQ(names[0], "ttyUSB0");
  EXPECT_EQ(names[1], "ttyACM0");
  EXPECT_EQ(names[2], "ttyUSB1");
  EXPECT_EQ(names[509], "ttyACM254");
}

}  // namespace
}  // namespace tolvarine::platform::linux_sysfs
