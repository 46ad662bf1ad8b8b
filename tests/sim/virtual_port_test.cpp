// The virtual serial port, driver and registry: time-outs on virtual time, rates, faults, plugging.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sim/host_end.h"
#include "sim/sim_registry.h"

namespace tolvarine::sim {
namespace {

using platform::IoError;
using platform::OpenError;
using test_support::Bytes;
using test_support::HostEnd;
using namespace std::chrono_literals;

TEST(VirtualPort, SilentReadOfNBytesCostsNPlusOneMilliseconds) {
  SimulatedSetup setup;
  HostEnd host(setup);
  const SimTime start = setup.clock.Now();
  Bytes buffer(10);
  const auto result = host.Port().Read(buffer);
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.count, 0u);
  EXPECT_EQ(setup.clock.Now() - start, 11ms);

  // Ten such reads: what a silent box costs the program for a 10-byte reply.
  for (int i = 0; i < 10; ++i) {
    host.Port().Read(buffer);
  }
  EXPECT_EQ(setup.clock.Now() - start, 121ms);
}

TEST(VirtualPort, ReadEndsWhenTheGapBetweenBytesExceedsTheInterval) {
  // Five bytes at once, then one every 10 ms.
  SimulatedSetup setup(BoxConfig{.debug = {.bytes_per_second = 100, .first_burst = 5}});
  HostEnd host(setup);
  host.Send(test_support::kDebugOn);
  const SimTime start = setup.clock.Now();
  Bytes buffer(50);
  EXPECT_EQ(host.Port().Read(buffer).count, 5u);
  // The fifth byte arrived 300 µs + 5 byte times after the frame; the read ended 1 ms later.
  EXPECT_EQ(setup.clock.Now() - start, 300us + 5 * ByteTime(115'200) + 1ms);
  EXPECT_EQ(host.Port().Read(buffer).count, 1u);  // the next one came before the total time-out of 51 ms
}

TEST(VirtualPort, WriteTakesTheWireTimeAndHandsTheBoxItsBytes) {
  SimulatedSetup setup;
  HostEnd host(setup);
  const SimTime start = setup.clock.Now();
  const auto result = host.Send(test_support::kLinkCheck);
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.count, 5u);
  EXPECT_EQ(setup.clock.Now() - start, 5 * ByteTime(115'200));
  const auto& log = setup.driver.WriteLog("COM5");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].sent, test_support::kLinkCheck);
  EXPECT_EQ(log[0].baud, 115'200u);
  ASSERT_EQ(setup.box.FrameLog().size(), 1u);
  EXPECT_EQ(setup.box.FrameLog()[0].at, start + 5 * ByteTime(115'200));
}

TEST(VirtualPort, DiscardInputDropsWhatHasArrived) {
  SimulatedSetup setup;
  HostEnd host(setup);
  host.Send(test_support::kLinkCheck);
  host.Wait(5ms);
  EXPECT_TRUE(host.Port().DiscardInput());
  EXPECT_TRUE(host.Collect(8).empty());
}

TEST(VirtualPort, CancelReadEndsTheNextRead) {
  SimulatedSetup setup;
  HostEnd host(setup);
  host.Port().CancelRead();
  Bytes buffer(10);
  EXPECT_EQ(host.Port().Read(buffer).error, IoError::Cancelled);
  EXPECT_TRUE(host.Port().Read(buffer).ok);
}

TEST(VirtualPort, WriteFaults) {
  struct Case {
    const char* name;
    WriteFaultPlan plan;
    bool ok;
    std::size_t count;
    IoError error;
    SimTime time;
    bool box_answers;
  };
  const SimTime frame_time = 5 * ByteTime(115'200);
  for (const Case& c : {
           Case{"no wait event", {WriteFault::NoWaitEvent}, false, 0, IoError::NoWaitEvent, 0ms, false},
           Case{"fails", {WriteFault::Fails}, false, 0, IoError::Failed, 0ms, false},
           Case{"never completes", {WriteFault::NeverCompletes}, false, 0, IoError::TimedOut, 500ms, false},
           Case{"short", {WriteFault::Short, 3}, true, 3, IoError::None, 3 * ByteTime(115'200), false},
           Case{"none", {}, true, 5, IoError::None, frame_time, true},
       }) {
    SimulatedSetup setup;
    HostEnd host(setup);
    setup.driver.Faults("COM5").write = FaultOnWritesStartingWith(test_support::kLinkCheck, c.plan);
    const SimTime start = setup.clock.Now();
    const auto result = host.Send(test_support::kLinkCheck);
    EXPECT_EQ(result.ok, c.ok) << c.name;
    EXPECT_EQ(result.count, c.count) << c.name;
    EXPECT_EQ(result.error, c.error) << c.name;
    EXPECT_EQ(setup.clock.Now() - start, c.time) << c.name;
    EXPECT_EQ(host.Collect(8).size(), c.box_answers ? 8u : 0u) << c.name;
  }
}

TEST(VirtualPort, WriteLongerThanItsWaitIsCutOff) {
  SimulatedSetup setup;
  HostEnd host(setup);
  const Bytes long_frame(10'000, 0x55);  // 868 ms at 115,200 baud
  const auto result = host.Port().Write(long_frame, 500ms);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, IoError::TimedOut);
  EXPECT_EQ(result.count, 500ms / ByteTime(115'200));
}

TEST(VirtualPort, SettingsFaults) {
  SimulatedSetup setup;
  HostEnd host(setup);
  PortFaults& faults = setup.driver.Faults("COM5");
  faults.get_settings_fails = true;
  faults.set_settings_fails = true;
  faults.set_timeouts_fails = true;
  faults.watch_for_input_fails = true;
  faults.read = FaultOnEveryRead(IoError::NoWaitEvent);
  platform::LineSettings settings;
  EXPECT_FALSE(host.Port().GetLineSettings(settings));
  EXPECT_FALSE(host.Configure(1'000'000));
  EXPECT_EQ(setup.driver.Port("COM5").line.baud_rate, 115'200u);  // kept what it had
  EXPECT_FALSE(host.Port().SetTimeouts(HostEnd::kTimeouts));
  EXPECT_FALSE(host.Port().WatchForInput());
  Bytes buffer(4);
  EXPECT_EQ(host.Port().Read(buffer).error, IoError::NoWaitEvent);
}

TEST(VirtualPort, AnotherLineFormatIsNoiseToTheBox) {
  SimulatedSetup setup;
  HostEnd host(setup);
  host.Port().SetLineSettings({115'200, 7, platform::Parity::Even, platform::StopBits::One, false});
  EXPECT_TRUE(host.Exchange(test_support::kLinkCheck, 8).empty());
  EXPECT_TRUE(setup.box.FrameLog().empty());
}

TEST(VirtualDriver, OpensByDevicePathExclusively) {
  SimulatedSetup setup(BoxConfig{}, "COM12", WindowsPortNaming());
  setup.driver.AddSilentPort("P1");
  setup.driver.AddBusyPort("COM4");
  setup.driver.AddSilentPort("COM1234567890123456");

  EXPECT_EQ(setup.driver.DevicePath("COM12"), R"(\\.\COM12)");
  EXPECT_EQ(setup.driver.DevicePath("P1"), "P1");
  EXPECT_FALSE(setup.driver.DevicePath("COM1234567890123456"));

  auto first = setup.driver.Open(R"(\\.\COM12)");
  ASSERT_TRUE(first.port);
  EXPECT_TRUE(setup.driver.IsOpen("COM12"));
  EXPECT_EQ(setup.driver.Open(R"(\\.\COM12)").error, OpenError::Busy);
  first.port.reset();
  EXPECT_TRUE(setup.driver.AllClosed());

  EXPECT_EQ(setup.driver.Open(R"(\\.\COM4)").error, OpenError::Busy);
  EXPECT_EQ(setup.driver.Open(R"(\\.\COM7)").error, OpenError::NotFound);
  EXPECT_EQ(setup.driver.Open("COM12").error, OpenError::NotFound);  // the name, not its path
  EXPECT_THAT(setup.driver.OpenAttempts(),
              ::testing::ElementsAre(R"(\\.\COM12)", R"(\\.\COM12)", R"(\\.\COM4)", R"(\\.\COM7)", "COM12"));

  auto silent = setup.driver.Open("P1");
  ASSERT_TRUE(silent.port);
  EXPECT_TRUE(silent.port->Write(test_support::kLinkCheck, 500ms).ok);
  Bytes buffer(8);
  EXPECT_EQ(silent.port->Read(buffer).count, 0u);
}

TEST(VirtualDriver, UnpluggingDisconnectsAndReplugRestartsTheBox) {
  SimulatedSetup setup;
  HostEnd host(setup);
  setup.driver.Unplug("COM5");
  Bytes buffer(8);
  EXPECT_EQ(host.Port().Read(buffer).error, IoError::Disconnected);
  EXPECT_EQ(host.Send(test_support::kLinkCheck).error, IoError::Disconnected);
  EXPECT_FALSE(host.Port().DiscardInput());
  EXPECT_EQ(setup.driver.Open(R"(\\.\COM5)").error, OpenError::NotFound);
  EXPECT_EQ(setup.box.Mode(), BoxMode::Off);

  setup.driver.Replug("COM5");
  EXPECT_EQ(setup.box.RestartCount(), 1u);
  ASSERT_TRUE(host.Open());
  EXPECT_TRUE(host.Exchange(test_support::kLinkCheck, 8).empty());  // still booting
  host.Wait(50ms);
  EXPECT_EQ(host.Exchange(test_support::kLinkCheck, 8).size(), 8u);
}

TEST(SimRegistry, ListsTrimmedNamesOrFailsAsConfigured) {
  SimPortRegistry registry(WindowsPortNaming().scan_names());
  registry.AddPort("COM3");
  registry.AddUnreadableValue();
  registry.AddValue(std::string("COM10\0junk", 10));
  registry.AddValue("COM11");
  auto listing = registry.ListPorts();
  EXPECT_EQ(listing.status, platform::PortListing::Status::Ok);
  ASSERT_EQ(listing.port_names.size(), 4u);
  EXPECT_EQ(listing.port_names[0], "COM3");
  EXPECT_FALSE(listing.port_names[1]);
  EXPECT_EQ(listing.port_names[2], "COM10");
  EXPECT_EQ(listing.port_names[3], "COM11");

  registry.SetStatus(platform::PortListing::Status::KeyMissing);
  EXPECT_TRUE(registry.ListPorts().port_names.empty());
  EXPECT_EQ(registry.FallbackScanNames().size(), 255u);
  EXPECT_EQ(registry.FallbackScanNames().front(), "COM1");
}

TEST(SimRegistry, ScansTheHostSystemsNamesByDefault) {
  EXPECT_EQ(SimPortRegistry().FallbackScanNames(), HostPortNaming().scan_names());
  VirtualClock clock;
  EXPECT_EQ(VirtualSerialDriver(clock).DevicePath("ttyUSB0"), HostPortNaming().device_path("ttyUSB0"));
}

}  // namespace
}  // namespace tolvarine::sim
