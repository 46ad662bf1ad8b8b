// The web page's serial port, natively, against a stand-in of the page's Web Serial calls: what it asks of
// the page, and what it makes of the page's answers.

#include "platform/web/web_serial_port.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/web/web_serial_imports.h"

namespace {

using tolvarine::platform::web::kTransferEndShift;
using tolvarine::platform::web::TransferEnd;

// What the stand-in page was asked, and how it answers writes.
struct StandInSerial {
  std::vector<std::uint32_t> write_waits_ms;
  TransferEnd write_end = TransferEnd::Ok;
  int discards = 0;
};

StandInSerial stand_in;

std::uint32_t PageOutcome(TransferEnd end, std::size_t count) {
  return (static_cast<std::uint32_t>(end) << kTransferEndShift) | static_cast<std::uint32_t>(count);
}

}  // namespace

extern "C" {

int tolvarine_serial_list() {
  return 1;
}

int tolvarine_serial_open(const char* /*name*/, std::size_t /*length*/, std::uint32_t /*baud*/) {
  return 1;
}

int tolvarine_serial_reopen(int /*handle*/, std::uint32_t /*baud*/) {
  return 0;
}

std::uint32_t tolvarine_serial_read(int /*handle*/, std::uint8_t* /*buffer*/, std::size_t /*length*/,
                                    std::uint32_t /*total_ms*/, std::uint32_t /*interval_ms*/) {
  return PageOutcome(TransferEnd::Ok, 0);
}

// The page abandons a write its time ends, and cannot tell how much of it went.
std::uint32_t tolvarine_serial_write(int /*handle*/, const std::uint8_t* /*data*/, std::size_t length,
                                     std::uint32_t wait_ms) {
  stand_in.write_waits_ms.push_back(wait_ms);
  return PageOutcome(stand_in.write_end, stand_in.write_end == TransferEnd::Ok ? length : 0);
}

void tolvarine_serial_cancel_read(int /*handle*/) {}

void tolvarine_serial_discard_input(int /*handle*/) {
  ++stand_in.discards;
}

void tolvarine_serial_close(int /*handle*/) {}

// Off the page there is one flow of control and its stack is the machine's: nothing to keep.
void* tolvarine_web_stack_pointer() {
  return nullptr;
}

void tolvarine_web_set_stack_pointer(void* /*pointer*/) {}
}

namespace tolvarine::platform::web {
namespace {

using std::chrono::milliseconds;

constexpr Timeouts kLinkTimeouts{.read_interval_ms = 1,
                                 .read_total_multiplier_ms = 1,
                                 .read_total_constant_ms = 1,
                                 .write_total_multiplier_ms = 3,
                                 .write_total_constant_ms = 3};

TEST(WebSerialPort, WritesEndByTheSharedWriteRule) {
  struct Case {
    const char* name;
    Timeouts timeouts;
    std::size_t length;
    TransferEnd page_end;
    std::uint32_t page_wait_ms;
    IoResult result;
  };
  for (const Case& c : {
           Case{"a frame the page took", kLinkTimeouts, 5, TransferEnd::Ok, 500, {true, 5, IoError::None}},
           // The port's time-outs would have ended it: a short write, and the exchange goes on. The page is
           // given the caller's wait all the same: a browser's hand-over is no line time.
           Case{"a frame the line held up",
                kLinkTimeouts,
                5,
                TransferEnd::TimedOut,
                500,
                {true, 0, IoError::None}},
           // The caller's wait came first: abandoned, and failed.
           Case{"a block longer than the wait",
                kLinkTimeouts,
                1000,
                TransferEnd::TimedOut,
                500,
                {false, 0, IoError::TimedOut}},
           Case{"no write time-outs",
                Timeouts{},
                5,
                TransferEnd::TimedOut,
                500,
                {false, 0, IoError::TimedOut}},
           Case{"a port that went away",
                kLinkTimeouts,
                5,
                TransferEnd::Disconnected,
                500,
                {false, 0, IoError::Disconnected}},
       }) {
    stand_in = StandInSerial{.write_end = c.page_end};
    WebSerialPort port(1, 115'200);
    ASSERT_TRUE(port.SetTimeouts(c.timeouts));
    const std::vector<std::uint8_t> data(c.length, 0x55);
    const IoResult result = port.Write(data, milliseconds(500));
    EXPECT_EQ(stand_in.write_waits_ms, std::vector<std::uint32_t>{c.page_wait_ms}) << c.name;
    EXPECT_EQ(result.ok, c.result.ok) << c.name;
    EXPECT_EQ(result.count, c.result.count) << c.name;
    EXPECT_EQ(result.error, c.result.error) << c.name;
  }
}

TEST(WebSerialPort, AfterThePortWentAwayEveryStepFails) {
  stand_in = StandInSerial{.write_end = TransferEnd::Disconnected};
  WebSerialPort port(1, 115'200);
  EXPECT_TRUE(port.WatchForInput());
  EXPECT_TRUE(port.DiscardInput());
  EXPECT_EQ(stand_in.discards, 1);

  const std::vector<std::uint8_t> frame(5, 0x55);
  EXPECT_EQ(port.Write(frame, milliseconds(500)).error, IoError::Disconnected);
  EXPECT_FALSE(port.WatchForInput());
  EXPECT_FALSE(port.DiscardInput());
  EXPECT_FALSE(port.DiscardOutput());
  EXPECT_FALSE(port.Drain());
  EXPECT_EQ(port.Write(frame, milliseconds(500)).error, IoError::Disconnected);
  EXPECT_EQ(stand_in.write_waits_ms.size(), 1u);  // the page was not asked again
}

}  // namespace
}  // namespace tolvarine::platform::web
