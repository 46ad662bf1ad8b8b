#include "platform/windows/usb_instance_id.h"

#include <gtest/gtest.h>

namespace tolvarine::platform::windows {
namespace {

TEST(UsbInstanceId, TellsTheSerialNumberOnlyWhereTheDeviceReportedOne) {
  struct Case {
    const char* id;
    std::optional<UsbInstance> facts;
  };
  const Case cases[] = {
      {R"(USB\VID_0403&PID_6001\A50285BI)", UsbInstance{.usb_id = "0403:6001", .serial_number = "A50285BI"}},
      {R"(usb\vid_10c4&pid_ea60\0001)", UsbInstance{.usb_id = "10c4:ea60", .serial_number = "0001"}},
      // No serial number: Windows names the device by its socket, which another box plugged there shares.
      {R"(USB\VID_1A86&PID_7523\5&2F5D8A3&0&2)", UsbInstance{.usb_id = "1a86:7523", .serial_number = ""}},
      // Not the device itself: its parent is.
      {R"(FTDIBUS\VID_0403+PID_6001+A50285BIA\0000)", std::nullopt},
      {R"(USB\VID_2341&PID_0043&MI_00\6&3A1B2C&0&0000)", std::nullopt},
      {R"(ACPI\PNP0501\1)", std::nullopt},
      {"USB", std::nullopt},
      {R"(USB\ROOT_HUB30\4&1C2D3E&0&0)", UsbInstance{.usb_id = "", .serial_number = ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const std::optional<UsbInstance> facts = ParseUsbInstanceId(c.id);
    ASSERT_EQ(facts.has_value(), c.facts.has_value());
    if (facts) {
      EXPECT_EQ(facts->usb_id, c.facts->usb_id);
      EXPECT_EQ(facts->serial_number, c.facts->serial_number);
    }
  }
}

}  // namespace
}  // namespace tolvarine::platform::windows
