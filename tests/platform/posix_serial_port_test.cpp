#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <numeric>
#include <vector>

#include "platform/posix/low_latency.h"
#include "platform/posix/posix_serial_driver.h"
#include "platform/pseudo_terminal.h"

namespace tolvarine::platform::posix {
namespace {

using std::chrono::milliseconds;
using SteadyClock = std::chrono::steady_clock;

// The link's own time-outs: a read of n bytes ends after n + 1 ms or on a gap of more than 1 ms.
constexpr Timeouts kLinkTimeouts{.read_interval_ms = 1,
                                 .read_total_multiplier_ms = 1,
                                 .read_total_constant_ms = 1,
                                 .write_total_multiplier_ms = 3,
                                 .write_total_constant_ms = 3};

milliseconds Since(SteadyClock::time_point start) {
  return std::chrono::duration_cast<milliseconds>(SteadyClock::now() - start);
}

class PosixSerialPortTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty_.Ok());
    OpenResult opened = driver_.Open(pty_.SlavePath());
    ASSERT_EQ(opened.error, OpenError::None) << opened.problem.system_error;
    ASSERT_NE(opened.port, nullptr);
    port_ = std::move(opened.port);
    ASSERT_TRUE(port_->SetTimeouts(kLinkTimeouts));
  }

  PseudoTerminal pty_;
  PosixSerialDriver driver_;
  std::unique_ptr<SerialPort> port_;
};

TEST_F(PosixSerialPortTest, OpensRawAndConfiguresTheRatesTheLinkUses) {
  termios seen{};
  ASSERT_EQ(::tcgetattr(pty_.Master(), &seen), 0);
  EXPECT_EQ(seen.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0U) << "raw from the moment it opens";
  EXPECT_EQ(seen.c_iflag & (ICRNL | IXON | IXOFF), 0U);
  EXPECT_EQ(seen.c_oflag & OPOST, 0U);

  for (const std::uint32_t rate : {115200U, 1000000U, 250000U}) {
    SCOPED_TRACE(rate);
    LineSettings settings;
    ASSERT_TRUE(port_->GetLineSettings(settings));
    settings.baud_rate = rate;
    settings.byte_size = 8;
    settings.parity = Parity::None;
    settings.stop_bits = StopBits::One;
    ASSERT_TRUE(port_->SetLineSettings(settings));
    LineSettings back;
    ASSERT_TRUE(port_->GetLineSettings(back));
    EXPECT_EQ(back.baud_rate, rate);
    EXPECT_EQ(back.byte_size, 8);
    EXPECT_EQ(back.parity, Parity::None);
    EXPECT_EQ(back.stop_bits, StopBits::One);
  }
}

TEST_F(PosixSerialPortTest, ASettingTheTerminalDropsIsReportedAsFailed) {
  // A pseudo-terminal forces 8 bits without parity; the read-back notices.
  EXPECT_FALSE(port_->SetLineSettings(
      {.baud_rate = 115200, .byte_size = 7, .parity = Parity::Even, .stop_bits = StopBits::One}));
}

TEST_F(PosixSerialPortTest, EveryByteValuePassesUnchangedBothWays) {
  std::vector<std::uint8_t> all(256);
  std::iota(all.begin(), all.end(), std::uint8_t{0});

  const IoResult written = port_->Write(all, milliseconds(500));
  EXPECT_TRUE(written.ok);
  EXPECT_EQ(written.count, all.size());
  EXPECT_EQ(pty_.Receive(all.size(), milliseconds(2000)), all);

  ASSERT_TRUE(port_->SetTimeouts({.read_total_constant_ms = 2000}));
  ASSERT_TRUE(pty_.Send(all));
  std::vector<std::uint8_t> received(all.size());
  std::size_t got = 0;
  while (got < received.size()) {
    const IoResult read = port_->Read(std::span(received).subspan(got));
    ASSERT_TRUE(read.ok);
    ASSERT_GT(read.count, 0U);
    got += read.count;
  }
  EXPECT_EQ(received, all);
  EXPECT_TRUE(pty_.Receive(1, milliseconds(20)).empty()) << "nothing echoed";
}

TEST_F(PosixSerialPortTest, AReadWithNothingComingEndsAfterItsTimeout) {
  std::uint8_t buffer[10];
  const SteadyClock::time_point start = SteadyClock::now();
  const IoResult read = port_->Read(buffer);
  EXPECT_LT(Since(start), milliseconds(50));
  EXPECT_TRUE(read.ok);
  EXPECT_EQ(read.count, 0U);
}

TEST_F(PosixSerialPortTest, AReadEndsOnAGapBetweenBytesLongBeforeItsTotal) {
  ASSERT_TRUE(port_->SetTimeouts({.read_interval_ms = 20, .read_total_constant_ms = 5000}));
  const std::uint8_t reply[] = {0x04, 0x0E, 0x04};
  ASSERT_TRUE(pty_.Send(reply));
  std::uint8_t buffer[10];
  const SteadyClock::time_point start = SteadyClock::now();
  const IoResult read = port_->Read(buffer);
  EXPECT_LT(Since(start), milliseconds(2500));
  EXPECT_TRUE(read.ok);
  ASSERT_EQ(read.count, 3U);
  EXPECT_TRUE(std::equal(reply, reply + 3, buffer));
}

TEST_F(PosixSerialPortTest, AWriteThatCannotFinishIsAbandonedAfterItsWait) {
  // Nobody reads the master, so its buffer fills and the rest cannot go.
  const std::vector<std::uint8_t> lots(4 << 20, 0x55);
  const IoResult written = port_->Write(lots, milliseconds(50));
  EXPECT_FALSE(written.ok);
  EXPECT_EQ(written.error, IoError::TimedOut);
  EXPECT_GT(written.count, 0U);
  EXPECT_LT(written.count, lots.size());
}

// Nobody reads the master: a write that the port's own time-out ends leaves the line's buffers full.
void FillTheLine(SerialPort& port) {
  ASSERT_TRUE(port.SetTimeouts({.write_total_constant_ms = 20}));
  const std::vector<std::uint8_t> lots(4 << 20, 0x55);
  const IoResult filled = port.Write(lots, milliseconds(5000));
  ASSERT_TRUE(filled.ok) << "the port's time-out ends it as a short write, and what went stays queued";
  ASSERT_LT(filled.count, lots.size());
  ASSERT_TRUE(port.SetTimeouts(kLinkTimeouts));
}

// The link's write time-outs (3 ms a byte and 3 ms) end a short frame on a stalled line long before the
// link's 500 ms wait: a short write, from which the exchange goes on. A frame too long for them is ended by
// the wait, and has failed.
TEST_F(PosixSerialPortTest, AStalledLineEndsAShortFrameAsAShortWriteAndALongOneAsAFailedWrite) {
  struct Case {
    const char* what;
    std::size_t length;
    bool ok;
    IoError error;
  };
  for (const Case& c : {Case{"\"/d\"", 2, true, IoError::None},
                        Case{"a flash block frame", 4108, false, IoError::TimedOut}}) {
    SCOPED_TRACE(c.what);
    FillTheLine(*port_);
    const std::vector<std::uint8_t> frame(c.length, 0x2F);
    const IoResult written = port_->Write(frame, milliseconds(500));
    EXPECT_EQ(written.ok, c.ok);
    EXPECT_EQ(written.error, c.error);
    EXPECT_LT(written.count, c.length);
  }
}

TEST_F(PosixSerialPortTest, AHangUpFailsReadsAndWritesInsteadOfSpinning) {
  // All-zero time-outs would wait for all the bytes: only the hang-up can end this read.
  ASSERT_TRUE(port_->SetTimeouts({}));
  pty_.CloseMaster();
  std::uint8_t buffer[8];
  const IoResult read = port_->Read(buffer);
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(read.error, IoError::Disconnected);
  const IoResult written = port_->Write(buffer, milliseconds(500));
  EXPECT_FALSE(written.ok);
  EXPECT_EQ(written.error, IoError::Disconnected);
  EXPECT_FALSE(port_->WatchForInput());
}

TEST_F(PosixSerialPortTest, CancelReadWithNoReadInProgressEndsTheNextReadOnly) {
  port_->CancelRead();
  port_->CancelRead();
  std::uint8_t buffer[4];
  const IoResult cancelled = port_->Read(buffer);
  EXPECT_FALSE(cancelled.ok);
  EXPECT_EQ(cancelled.error, IoError::Cancelled);
  const IoResult next = port_->Read(buffer);
  EXPECT_TRUE(next.ok);
  EXPECT_EQ(next.error, IoError::None);
}

TEST_F(PosixSerialPortTest, DiscardAndDrainSucceedOnAnOpenPort) {
  EXPECT_TRUE(port_->DiscardOutput());
  EXPECT_TRUE(port_->DiscardInput());
  EXPECT_TRUE(port_->Drain());
  EXPECT_TRUE(port_->WatchForInput());
}

TEST(PosixSerialDriver, RefusesPortsItMustNotShareAndThingsThatAreNoPorts) {
  PseudoTerminal pty;
  ASSERT_TRUE(pty.Ok());
  PosixSerialDriver driver;
  {
    OpenResult first = driver.Open(pty.SlavePath());
    ASSERT_NE(first.port, nullptr);
    const OpenResult second = driver.Open(pty.SlavePath());
    EXPECT_EQ(second.port, nullptr);
    EXPECT_EQ(second.error, OpenError::Busy);
    EXPECT_EQ(second.problem.kind, PortProblemKind::Busy);
  }
  {
    // Another program that holds the terminal in exclusive mode without locking it.
    const int other = ::open(pty.SlavePath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::ioctl(other, TIOCEXCL), 0);
    EXPECT_EQ(driver.Open(pty.SlavePath()).error, OpenError::Busy);
    ::ioctl(other, TIOCNXCL);
    ::close(other);
  }
  EXPECT_NE(driver.Open(pty.SlavePath()).port, nullptr) << "free again once the holders let go";

  EXPECT_EQ(driver.Open("/dev/null").error, OpenError::NotASerialPort);
  EXPECT_EQ(driver.Open("/dev/ttyNoSuch7").error, OpenError::NotFound);
}

TEST(PosixSerialDriver, DevicePathUsesTheLinuxNaming) {
  const PosixSerialDriver driver;
  EXPECT_EQ(driver.DevicePath("ttyUSB0"), "/dev/ttyUSB0");
  EXPECT_EQ(driver.DevicePath("/dev/pts/4"), "/dev/pts/4");
}

}  // namespace
}  // namespace tolvarine::platform::posix

namespace tolvarine::platform::posix {
namespace {

// A pseudo-terminal has no serial driver to ask for low latency: the request changes nothing, and the port
// opens and works as ever (the tests above).
TEST(LowLatency, ADriverWithoutTheRequestIsLeftAsItIs) {
  PseudoTerminal pty;
  ASSERT_TRUE(pty.Ok());
  EXPECT_EQ(RequestLowLatency(pty.Master()), std::nullopt);
}

}  // namespace
}  // namespace tolvarine::platform::posix
