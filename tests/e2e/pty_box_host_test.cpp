// The simulator's pseudo-terminal host in-process, with the program's real serial port on the other side.
// Real time: bounds are loose, and every wait has one.
#include "sim/pty/pty_box_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "link/version_reply.h"
#include "platform/posix/posix_serial_driver.h"
#include "support/temporary_directory.h"

namespace tolvarine::sim {
namespace {

using namespace std::chrono_literals;
using platform::IoError;
using platform::LineSettings;
using platform::Parity;
using platform::SerialPort;
using platform::StopBits;
using SteadyClock = std::chrono::steady_clock;

constexpr platform::Timeouts kLinkTimeouts{.read_interval_ms = 1,
                                           .read_total_multiplier_ms = 1,
                                           .read_total_constant_ms = 1,
                                           .write_total_multiplier_ms = 3,
                                           .write_total_constant_ms = 3};
constexpr std::array<std::uint8_t, 2> kGetVersion = {'/', 'v'};
constexpr std::size_t kVersionReplyLength = 33;

LineSettings Line(std::uint32_t baud, StopBits stop_bits = StopBits::One) {
  return {.baud_rate = baud, .byte_size = 8, .parity = Parity::None, .stop_bits = stop_bits};
}

class PtyHost : public ::testing::Test {
 protected:
  void Start(BoxConfig config = {}, PtyHostOptions options = {}) {
    host_ = std::make_unique<PtyBoxHost>(std::move(config), std::move(options));
    ASSERT_TRUE(host_->Valid()) << host_->Error();
    runner_ = std::thread([this] { ending_ = host_->Run(); });
  }

  // The box's port as the program opens it.
  std::unique_ptr<SerialPort> Open(const LineSettings& line,
                                   const platform::Timeouts& timeouts = kLinkTimeouts) {
    platform::OpenResult opened = platform::posix::PosixSerialDriver().Open(host_->PortPath());
    EXPECT_NE(opened.port, nullptr) << opened.problem.system_error;
    if (opened.port) {
      EXPECT_TRUE(opened.port->SetLineSettings(line));
      EXPECT_TRUE(opened.port->SetTimeouts(timeouts));
    }
    return std::move(opened.port);
  }

  // Reads until n bytes have come or `limit` has passed.
  static std::vector<std::uint8_t> Collect(SerialPort& port, std::size_t n, std::chrono::milliseconds limit) {
    std::vector<std::uint8_t> got;
    const SteadyClock::time_point end = SteadyClock::now() + limit;
    std::array<std::uint8_t, 256> chunk{};
    while (got.size() < n && SteadyClock::now() < end) {
      const platform::IoResult result = port.Read(std::span(chunk.data(), n - got.size()));
      got.insert(got.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(result.count));
      if (!result.ok) {
        break;
      }
    }
    return got;
  }

  PtyBoxHost::Ending Stop() {
    host_->RequestStop();
    runner_.join();
    return ending_;
  }

  void TearDown() override {
    if (runner_.joinable()) {
      Stop();
    }
  }

  std::unique_ptr<PtyBoxHost> host_;
  std::thread runner_;
  PtyBoxHost::Ending ending_ = PtyBoxHost::Ending::Failed;
};

TEST_F(PtyHost, AnswersPacedAtTheLineRate) {
  Start({}, {.send_ahead = SimTime::zero()});
  const auto port = Open(Line(115'200));
  ASSERT_NE(port, nullptr);

  const SteadyClock::time_point sent = SteadyClock::now();
  ASSERT_TRUE(port->Write(kGetVersion, 500ms).ok);
  const std::vector<std::uint8_t> reply = Collect(*port, kVersionReplyLength, 2s);
  const auto took = SteadyClock::now() - sent;

  EXPECT_EQ(reply.size(), kVersionReplyLength);
  EXPECT_EQ(DecodeVersionReply(reply), 0x704);
  // 35 bytes cross the wire, each of them 87 microseconds long at 115,200 baud.
  EXPECT_GE(took, 35 * ByteTime(115'200) - 200us);
  EXPECT_EQ(Stop(), PtyBoxHost::Ending::Stopped);
}

TEST_F(PtyHost, BytesSentAtAnotherRateOrFormatAreNotHeard) {
  Start();
  for (const LineSettings& line : {Line(9'600), Line(1'000'000), Line(115'200, StopBits::Two)}) {
    const auto port = Open(line, {.read_total_constant_ms = 100});
    ASSERT_NE(port, nullptr);
    ASSERT_TRUE(port->Write(kGetVersion, 500ms).ok);
    std::array<std::uint8_t, 8> buffer{};
    EXPECT_EQ(port->Read(buffer).count, 0U) << line.baud_rate;
  }
  ASSERT_EQ(Stop(), PtyBoxHost::Ending::Stopped);
  EXPECT_EQ(host_->BoxModel().DroppedByteCount(), 6U);
  EXPECT_TRUE(host_->BoxModel().FrameLog().empty());
}

TEST_F(PtyHost, AnswerIsLostWhenThePortChangesRateBeforeItArrives) {
  std::promise<void> frame_heard;
  BoxConfig config;
  config.faults.rules.push_back(
      {.match = {.kind = FrameKind::GetVersion}, .fault = {.delay = 1s}});  // ample time to switch
  Start(std::move(config), {.trace = [&frame_heard](const std::string& line) {
          if (line.starts_with("frame 1:")) {
            frame_heard.set_value();
          }
        }});
  const auto port = Open(Line(115'200));
  ASSERT_NE(port, nullptr);
  ASSERT_TRUE(port->Write(kGetVersion, 500ms).ok);
  ASSERT_EQ(frame_heard.get_future().wait_for(5s), std::future_status::ready);

  ASSERT_TRUE(port->SetLineSettings(Line(1'000'000)));
  ASSERT_TRUE(port->SetTimeouts({.read_total_constant_ms = 1500}));
  std::array<std::uint8_t, 64> buffer{};
  EXPECT_EQ(port->Read(buffer).count, 0U);
  ASSERT_EQ(Stop(), PtyBoxHost::Ending::Stopped);
  EXPECT_EQ(host_->Losses().host_rate_mismatch, kVersionReplyLength);
}

TEST_F(PtyHost, PortClosesAndOpensAgainAsOftenAsTheProgramLikes) {
  Start();
  for (int opening = 0; opening < 3; ++opening) {
    const auto port = Open(Line(115'200));
    ASSERT_NE(port, nullptr);
    ASSERT_TRUE(port->Write(kGetVersion, 500ms).ok);
    EXPECT_EQ(Collect(*port, kVersionReplyLength, 2s).size(), kVersionReplyLength) << opening;
  }
  EXPECT_EQ(Stop(), PtyBoxHost::Ending::Stopped);
}

TEST_F(PtyHost, VanishingHangsUpTheOpenPort) {
  for (const bool by_request : {false, true}) {
    SCOPED_TRACE(by_request ? "asked to vanish" : "vanishes after a frame");
    PtyHostOptions options;
    if (!by_request) {
      options.vanish_after_frames = 1;
    }
    Start({}, std::move(options));
    const auto port = Open(Line(115'200), {.read_total_constant_ms = 5000});
    ASSERT_NE(port, nullptr);
    if (by_request) {
      host_->RequestVanish();
    } else {
      ASSERT_TRUE(port->Write(kGetVersion, 500ms).ok);
    }
    std::array<std::uint8_t, 64> buffer{};
    const platform::IoResult read = port->Read(buffer);
    EXPECT_EQ(read.error, IoError::Disconnected);
    EXPECT_EQ(read.count, 0U);  // gone before it answered
    runner_.join();
    EXPECT_EQ(ending_, PtyBoxHost::Ending::Vanished);
  }
}

// The link names the box's port while the box is there and goes with it, however the box ends: a program
// opening the name later finds nothing, never a terminal that took the same number since. A link left there
// before (another box's) is replaced, and one a later box has put in its place is left to that box.
TEST_F(PtyHost, ItsLinkNamesThePortOnlyWhileTheBoxIsThere) {
  enum class Ending { Stopped, AskedToVanish, VanishedAfterAFrame };
  for (const Ending how : {Ending::Stopped, Ending::AskedToVanish, Ending::VanishedAfterAFrame}) {
    SCOPED_TRACE(static_cast<int>(how));
    const test_support::TemporaryDirectory folder;
    const std::filesystem::path link = folder.Path() / "box";
    std::filesystem::create_symlink("/dev/null", link);
    PtyHostOptions options{.link = link.string()};
    if (how == Ending::VanishedAfterAFrame) {
      options.vanish_after_frames = 1;
    }
    Start({}, std::move(options));
    EXPECT_EQ(std::filesystem::read_symlink(link), host_->PortPath());
    switch (how) {
      case Ending::Stopped:
        EXPECT_EQ(Stop(), PtyBoxHost::Ending::Stopped);
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(link)));  // still its host's
        host_.reset();
        break;
      case Ending::AskedToVanish:
        host_->RequestVanish();
        runner_.join();
        break;
      case Ending::VanishedAfterAFrame: {
        const auto port = Open(Line(115'200));
        ASSERT_NE(port, nullptr);
        ASSERT_TRUE(port->Write(kGetVersion, 500ms).ok);
        runner_.join();
        break;
      }
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
    EXPECT_EQ(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator());
  }

  const test_support::TemporaryDirectory folder;
  const std::filesystem::path link = folder.Path() / "box";
  Start({}, {.link = link.string()});
  const std::filesystem::path later_box = "/dev/null";
  std::filesystem::remove(link);
  std::filesystem::create_symlink(later_box, link);
  EXPECT_EQ(Stop(), PtyBoxHost::Ending::Stopped);
  host_.reset();
  EXPECT_EQ(std::filesystem::read_symlink(link), later_box);
}

TEST_F(PtyHost, ReadTimeOutsHoldOnTheRealPort) {
  Start();
  const auto port = Open(Line(115'200));
  ASSERT_NE(port, nullptr);
  // Nothing coming: a read of n bytes ends after about n + 1 ms (a busy machine adds to that).
  for (const std::size_t n : {1, 10, 33}) {
    std::vector<std::uint8_t> buffer(n);
    const SteadyClock::time_point start = SteadyClock::now();
    EXPECT_EQ(port->Read(buffer).count, 0U);
    const auto took = SteadyClock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(n)) << n;
    EXPECT_LT(took, std::chrono::milliseconds(n + 1) + 2s) << n;
  }
  // A pause after the reply ends the read, long before its total time.
  ASSERT_TRUE(port->SetTimeouts({.read_interval_ms = 1, .read_total_constant_ms = 5000}));
  ASSERT_TRUE(port->Write(kGetVersion, 500ms).ok);
  std::array<std::uint8_t, 256> buffer{};
  const SteadyClock::time_point start = SteadyClock::now();
  const platform::IoResult read = port->Read(buffer);
  EXPECT_TRUE(read.ok);
  EXPECT_GT(read.count, 0U);
  EXPECT_LE(read.count, kVersionReplyLength);
  EXPECT_LT(SteadyClock::now() - start, 2500ms);
}

}  // namespace
}  // namespace tolvarine::sim
