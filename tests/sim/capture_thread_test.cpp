// A reader thread on the virtual port, as the debug trace capture runs one: stopped by CancelRead from
// another thread, or ended by the box being unplugged.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "sim/host_end.h"

namespace tolvarine::sim {
namespace {

using test_support::Bytes;
using test_support::HostEnd;

// Reads until a read fails; returns how it failed.
platform::IoError ReadUntilFailure(platform::SerialPort& port, std::atomic<std::size_t>& received) {
  Bytes buffer(256);
  while (true) {
    const auto result = port.Read(buffer);
    received += result.count;
    if (!result.ok) {
      return result.error;
    }
  }
}

void WaitForBytes(const std::atomic<std::size_t>& received, std::size_t count) {
  while (received.load() < count) {
    std::this_thread::yield();
  }
}

TEST(CaptureThread, CancelReadFromAnotherThreadEndsTheReader) {
  SimulatedSetup setup;
  HostEnd host(setup);
  host.Send(test_support::kDebugOn);
  std::atomic<std::size_t> received{0};
  platform::IoError error = platform::IoError::None;
  std::thread reader([&] { error = ReadUntilFailure(host.Port(), received); });
  WaitForBytes(received, 1000);
  host.Port().CancelRead();
  reader.join();
  EXPECT_EQ(error, platform::IoError::Cancelled);
  // The port stays usable for the "/q" that follows.
  EXPECT_TRUE(host.Send(test_support::kDebugOff).ok);
}

TEST(CaptureThread, UnpluggingEndsTheReader) {
  SimulatedSetup setup;
  HostEnd host(setup);
  host.Send(test_support::kDebugOn);
  std::atomic<std::size_t> received{0};
  platform::IoError error = platform::IoError::None;
  std::thread reader([&] { error = ReadUntilFailure(host.Port(), received); });
  WaitForBytes(received, 1000);
  setup.driver.Unplug(setup.port_name);
  reader.join();
  EXPECT_EQ(error, platform::IoError::Disconnected);
  EXPECT_GE(received.load(), 1000u);
}

}  // namespace
}  // namespace tolvarine::sim
