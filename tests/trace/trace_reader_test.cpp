#include "trace/trace_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/serial_port.h"
#include "support/temporary_directory.h"
#include "trace/trace_bench.h"
#include "trace/trace_file.h"

namespace tolvarine {
namespace {

using platform::IoError;
using platform::IoResult;
using test_support::Bytes;
using test_support::ReadTraceFile;

// A port whose reads wait without limit for bytes or a cancel, as a read with no time-outs would: only
// CancelRead can end the capture promptly.
class WaitingPort final : public platform::SerialPort {
 public:
  bool GetLineSettings(platform::LineSettings& /*settings*/) override { return true; }
  bool SetLineSettings(const platform::LineSettings& /*settings*/) override { return true; }
  bool SetTimeouts(const platform::Timeouts& /*timeouts*/) override { return true; }
  bool WatchForInput() override { return true; }
  bool DiscardInput() override { return true; }
  bool DiscardOutput() override { return true; }
  bool Drain() override { return true; }
  IoResult Write(std::span<const std::uint8_t> data, std::chrono::milliseconds /*wait*/) override {
    return {true, data.size(), IoError::None};
  }

  IoResult Read(std::span<std::uint8_t> buffer) override {
    std::unique_lock lock(mutex_);
    ++reads_waiting_;
    changed_.notify_all();
    changed_.wait(lock, [&] { return cancelled_ || !pending_.empty(); });
    --reads_waiting_;
    if (cancelled_) {
      cancelled_ = false;
      return {false, 0, IoError::Cancelled};
    }
    const std::size_t count = std::min(buffer.size(), pending_.size());
    std::copy_n(pending_.begin(), count, buffer.begin());
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(count));
    return {true, count, IoError::None};
  }

  void CancelRead() override {
    const std::lock_guard lock(mutex_);
    cancelled_ = true;
    changed_.notify_all();
  }

  void Send(const Bytes& bytes) {
    const std::lock_guard lock(mutex_);
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    changed_.notify_all();
  }

  // Waits until everything sent has been taken and the reader waits in its next read: by then it has
  // appended what it took.
  void WaitUntilDrained() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return pending_.empty() && reads_waiting_ == 1; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::uint8_t> pending_;
  int reads_waiting_ = 0;
  bool cancelled_ = false;
};

TEST(TraceReader, AppendsEveryByteAndStopsInTheMiddleOfARead) {
  test_support::TemporaryWorkingDirectory scratch;
  WaitingPort port;
  TraceFile file;
  ASSERT_TRUE(file.Create());
  CaptureBlock block{.port = &port, .file = &file, .count = 0};
  TraceReader reader;
  ASSERT_TRUE(reader.Start(block));

  // More than one read's worth, with the bytes a text-mode file would change.
  Bytes sent;
  for (int i = 0; i < 1000; ++i) {
    sent.push_back(static_cast<std::uint8_t>(i % 7 == 0    ? 0x0A
                                             : i % 11 == 0 ? 0x0D
                                             : i % 13 == 0 ? 0x1A
                                                           : i));
  }
  port.Send(sent);
  port.WaitUntilDrained();
  EXPECT_TRUE(reader.Running());

  // The reader now waits in a read that nothing but a cancel ends. Should Stop not cancel it, the test
  // cancels it after a while itself, so that it fails rather than hangs.
  std::atomic<bool> stopped{false};
  std::thread stopper([&] {
    reader.Stop();
    stopped = true;
  });
  const bool stopped_by_itself =
      test_support::WaitUntil([&] { return stopped.load(); }, std::chrono::seconds(10));
  if (!stopped_by_itself) {
    port.CancelRead();
  }
  stopper.join();
  EXPECT_TRUE(stopped_by_itself) << "Stop left the reader waiting in its read";
  EXPECT_FALSE(reader.Running());
  EXPECT_EQ(block.count, 1000);
  file.Close();
  EXPECT_EQ(ReadTraceFile(), sent);
}

}  // namespace
}  // namespace tolvarine
