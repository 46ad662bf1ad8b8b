#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/posix/posix_serial_driver.h"
#include "platform/pseudo_terminal.h"

namespace tolvarine::platform::posix {
namespace {

// The debug trace capture: a reader thread blocked in a read while the user-interface thread writes to the
// same port and then ends the read.
TEST(PosixSerialPortThreaded, CancelReadFromAnotherThreadWakesABlockedRead) {
  PseudoTerminal pty;
  ASSERT_TRUE(pty.Ok());
  PosixSerialDriver driver;
  OpenResult opened = driver.Open(pty.SlavePath());
  ASSERT_NE(opened.port, nullptr) << opened.problem.system_error;
  SerialPort& port = *opened.port;
  ASSERT_TRUE(port.SetTimeouts({}));  // all zero: the read waits for all its bytes

  IoResult read;
  std::thread reader([&] {
    std::uint8_t buffer[256];
    read = port.Read(buffer);
  });
  const std::uint8_t frame[] = {'/', 'q'};
  const IoResult written = port.Write(frame, std::chrono::milliseconds(500));
  EXPECT_TRUE(written.ok);
  EXPECT_EQ(pty.Receive(2, std::chrono::milliseconds(2000)).size(), 2U);
  port.CancelRead();
  reader.join();
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(read.error, IoError::Cancelled);
}

}  // namespace
}  // namespace tolvarine::platform::posix
