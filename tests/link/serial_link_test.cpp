#include "link/serial_link.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/windows/device_path.h"
#include "support/session_fixture.h"

namespace tolvarine {
namespace {

using test_support::SessionFixture;

TEST(WindowsDevicePath, PrefixesNamesLongerThanThreeCharactersAndRefusesWhatDoesNotFit) {
  struct Case {
    std::string name;
    std::optional<std::string> path;
  } cases[] = {
      {"COM3", R"(\\.\COM3)"},
      {"COM12", R"(\\.\COM12)"},
      {"AUX", "AUX"},
      {"C", "C"},
      {"ABCDEFGHIJKLMNO", R"(\\.\ABCDEFGHIJKLMNO)"},  // 15 characters: the path has 19
      {"ABCDEFGHIJKLMNOP", std::nullopt},
      {"", std::nullopt},
      // A full device path, as a user may type it, is taken as it is, not prefixed again.
      {R"(\\.\COM12)", R"(\\.\COM12)"},
      {R"(\\.\COM3)", R"(\\.\COM3)"},
      {R"(\\?\COM12)", R"(\\?\COM12)"},
      {R"(\\.\ABCDEFGHIJKLMNOP)", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::windows::DevicePath(c.name), c.path) << c.name;
  }
}

TEST(SerialLink, OpensThePortByItsDevicePathAndKeepsAnOpenPortWhateverTheName) {
  SessionFixture f({}, "COM5", sim::WindowsPortNaming());
  SerialLink& link = f.session.Link();
  ASSERT_TRUE(link.OpenPort("COM5"));
  EXPECT_EQ(f.sim.driver.OpenAttempts(), std::vector<std::string>{R"(\\.\COM5)"});

  link.RecordFailure(LinkStatus::VerifyFailed);
  EXPECT_TRUE(link.OpenPort("COM9"));
  EXPECT_EQ(f.sim.driver.OpenAttempts().size(), 1u);
  EXPECT_EQ(link.Status(), LinkStatus::VerifyFailed);
  EXPECT_TRUE(f.log.Lines().empty());
}

TEST(SerialLink, AFailedOpenLeavesNoPortAndStatusOneWithoutALogLine) {
  SessionFixture f({}, "COM5", sim::WindowsPortNaming());
  f.sim.driver.AddBusyPort("COM7");
  SerialLink& link = f.session.Link();

  struct Case {
    std::string name;
    platform::OpenError error;
  } cases[] = {
      {"COM7", platform::OpenError::Busy},
      {"COM8", platform::OpenError::NotFound},
      {"COM123456789012345", platform::OpenError::NameTooLong},
  };
  for (const Case& c : cases) {
    link.RecordFailure(LinkStatus::None);
    EXPECT_FALSE(link.OpenPort(c.name)) << c.name;
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(link.Status(), LinkStatus::OpenFailed);
    EXPECT_EQ(link.LastOpenError(), c.error) << c.name;
  }
  // The name that does not fit is refused before anything is opened.
  EXPECT_EQ(f.sim.driver.OpenAttempts().size(), 2u);
  EXPECT_TRUE(f.log.Lines().empty());
}

TEST(SerialLink, ConfiguresRateAndFrameAndTimeoutsEvenWhenTheSettingsCannotBeRead) {
  SessionFixture f;
  f.sim.driver.Faults("COM5").get_settings_fails = true;
  SerialLink& link = f.session.Link();
  ASSERT_TRUE(link.OpenPort("COM5"));

  EXPECT_TRUE(link.ConfigurePort(1'000'000));
  const sim::PortEndpoint& port = f.sim.driver.Port("COM5");
  EXPECT_EQ(port.line.baud_rate, 1'000'000u);
  EXPECT_EQ(port.line.byte_size, 8);
  EXPECT_EQ(port.line.parity, platform::Parity::None);
  EXPECT_EQ(port.line.stop_bits, platform::StopBits::One);
  EXPECT_EQ(port.timeouts, (platform::Timeouts{.read_interval_ms = 1,
                                               .read_total_multiplier_ms = 1,
                                               .read_total_constant_ms = 1,
                                               .write_total_multiplier_ms = 3,
                                               .write_total_constant_ms = 3}));
  EXPECT_EQ(f.Lines(), std::vector<std::string>{"    Error! in GetCommState()"});
}

TEST(SerialLink, ReportsEachConfigurationFailureWithItsStatus) {
  SessionFixture f;
  SerialLink& link = f.session.Link();
  EXPECT_FALSE(link.ConfigurePort(115'200));  // no port open: nothing said, nothing recorded
  EXPECT_TRUE(f.Lines().empty());
  EXPECT_EQ(link.Status(), LinkStatus::None);

  f.sim.driver.Faults("COM5").set_settings_fails = true;
  f.sim.driver.Faults("COM5").set_timeouts_fails = true;
  ASSERT_TRUE(link.OpenPort("COM5"));
  EXPECT_FALSE(link.ConfigurePort(115'200));
  EXPECT_EQ(f.Lines(), (std::vector<std::string>{"    Error! in Setting DCB Structure",
                                                 "    Error! in Setting Time Outs"}));
  EXPECT_EQ(link.Status(), LinkStatus::TimeoutsFailed);

  f.sim.driver.Faults("COM5") = {.watch_for_input_fails = true};
  link.SetPortName("COM5");
  EXPECT_FALSE(link.OpenDevicePort());
  EXPECT_EQ(f.Lines().back(), "    Error! in Setting CommMask");
  EXPECT_EQ(link.Status(), LinkStatus::EventMaskFailed);
}

TEST(SerialLink, OpenDevicePortNeedsAFoundPort) {
  SessionFixture f;
  EXPECT_FALSE(f.session.Link().OpenDevicePort());
  EXPECT_EQ(f.session.Link().Status(), LinkStatus::OpenFailed);
  EXPECT_FALSE(f.session.Link().IsOpen());

  f.session.Link().SetPortName("COM5");
  EXPECT_TRUE(f.session.Link().OpenDevicePort());
  EXPECT_EQ(f.sim.driver.Port("COM5").line.baud_rate, 115'200u);
  EXPECT_TRUE(f.sim.driver.Port("COM5").watching_for_input);
}

TEST(SerialLink, ClosingTwiceIsHarmless) {
  SessionFixture f;
  ASSERT_TRUE(f.session.Link().OpenPort("COM5"));
  f.session.Link().ClosePort();
  f.session.Link().ClosePort();
  EXPECT_FALSE(f.session.Link().IsOpen());
  EXPECT_FALSE(f.sim.driver.IsOpen("COM5"));
  EXPECT_TRUE(f.Lines().empty());
}

}  // namespace
}  // namespace tolvarine
