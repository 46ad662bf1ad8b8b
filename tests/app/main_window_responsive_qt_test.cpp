// The desktop program during a firmware update of a simulated box in real time: the user-interface thread's
// event loop keeps turning while the command runs on its own thread, the update shows its progress, and the
// main window ignores its buttons.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QListWidget>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/box_commands.h"
#include "app/command_thread.h"
#include "app/main_window.h"
#include "firmware/firmware_ids.h"
#include "firmware/firmware_image.h"
#include "platform/posix/posix_serial_driver.h"
#include "platform/posix/system_clock.h"
#include "platform/single_port_registry.h"
#include "res/resource_ids.h"
#include "sim/pty/pty_box_host.h"
#include "support/qt_application.h"
#include "ui/qt/qt_dialog_host.h"
#include "ui/qt/qt_dialog_window.h"

namespace tolvarine {
namespace {

using ::testing::Contains;

// The box on a pseudo-terminal served on its own thread, and the platform as the desktop program sees it.
class RealTimeBox {
 public:
  explicit RealTimeBox(sim::BoxConfig config = {.firmware_version = 0x703}, sim::PtyHostOptions options = {})
      : box_host_(std::move(config), std::move(options)),
        registry_(box_host_.PortPath()),
        serving_([this] { box_host_.Run(); }) {}
  ~RealTimeBox() {
    box_host_.RequestStop();
    serving_.join();
  }
  RealTimeBox(const RealTimeBox&) = delete;
  RealTimeBox& operator=(const RealTimeBox&) = delete;

  std::unique_ptr<BoxCommands> Commands(MainWindow& window) {
    return std::make_unique<BoxCommands>(driver_, registry_, clock_, window.Log(), window, window.Host(),
                                         CarriedFirmwareImage(), nullptr, &window);
  }

 private:
  sim::PtyBoxHost box_host_;
  platform::SinglePortRegistry registry_;
  platform::posix::PosixSerialDriver driver_;
  platform::posix::SystemClock clock_;
  std::thread serving_;  // last: the box is served once everything above is ready
};

// The largest pause between two turns of the event loop while `running` holds.
class LoopWatch {
 public:
  LoopWatch() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const qint64 now = clock_.elapsed();
      if (watching_) {
        largest_gap_ = std::max(largest_gap_, now - last_);
        long_gaps_ += now - last_ > kLongGapMs ? 1 : 0;
      }
      last_ = now;
      if (on_turn_) {
        on_turn_();
      }
    });
    clock_.start();
    timer_.start();
  }

  void Watch(bool watching) {
    last_ = clock_.elapsed();
    watching_ = watching;
  }
  void OnTurn(std::function<void()> action) { on_turn_ = std::move(action); }
  [[nodiscard]] qint64 LargestGapMs() const { return largest_gap_; }
  // Pauses longer than kLongGapMs.
  [[nodiscard]] int LongGaps() const { return long_gaps_; }

  static constexpr qint64 kLongGapMs = 100;

 private:
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_ = 0;
  qint64 largest_gap_ = 0;
  int long_gaps_ = 0;
  bool watching_ = false;
  std::function<void()> on_turn_;
};

// Turns the event loop until the window's command has ended.
void WaitWhileBusy(const MainWindow& window) {
  while (window.IsBusy()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
  }
}

TEST(ResponsiveMainWindow, TheEventLoopTurnsThroughAnUpdateWhichShowsProgressAndIgnoresClicks) {
  ui::TestApplication();
  ui::QtDialogHost host;
  MainWindow dlg(host);
  RealTimeBox box;
  const std::unique_ptr<BoxCommands> commands = box.Commands(dlg);
  CommandThread command_thread(host.UiQueue());
  dlg.SetCommands(commands.get(), &command_thread);

  LoopWatch watch;
  QWidget* main_window = nullptr;
  QProgressBar* bar = nullptr;
  int clicks_while_writing = 0;
  int largest_progress_seen = -1;
  bool busy_cursor_seen = false;
  host.SetOpenHook([&](ui::QtDialogWindow& w) {
    switch (w.Template().id) {
      case kMainDialogTemplate:
        main_window = &w.Widget();
        bar = qobject_cast<QProgressBar*>(w.ControlWidget(kFlashProgress));
        QTest::mouseClick(w.ControlWidget(kCheckDeviceButton), Qt::LeftButton);
        WaitWhileBusy(dlg);  // the whole search
        watch.OnTurn([&] {
          if (!bar->isVisible()) {
            return;
          }
          busy_cursor_seen = busy_cursor_seen || main_window->cursor().shape() == Qt::WaitCursor;
          largest_progress_seen = std::max(largest_progress_seen, bar->value());
          if (bar->value() > 10 && clicks_while_writing < 3) {
            ++clicks_while_writing;
            QTest::mouseClick(w.ControlWidget(kCheckDeviceButton), Qt::LeftButton);
            QTest::keyClick(main_window, Qt::Key_Escape);
            main_window->close();
          }
        });
        QTest::mouseClick(w.ControlWidget(kUpdateFirmwareButton), Qt::LeftButton);
        WaitWhileBusy(dlg);  // the update
        watch.OnTurn(nullptr);
        watch.Watch(false);
        EXPECT_FALSE(bar->isVisible());
        EXPECT_NE(main_window->cursor().shape(), Qt::WaitCursor);
        QTest::keyClick(main_window, Qt::Key_Escape);
        break;
      case kUpdateWarningTemplate:
        watch.Watch(true);
        QTest::mouseClick(w.ControlWidget(kUpdateWarningOkButton), Qt::LeftButton);
        break;
      case kUpdateResultTemplate:
        watch.Watch(false);
        QTest::keyClick(&w.Widget(), Qt::Key_Return);
        break;
      default:
        ADD_FAILURE() << "unexpected dialog " << w.Template().id;
        QTest::keyClick(&w.Widget(), Qt::Key_Escape);
    }
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);

  const std::vector<std::string>& log = dlg.Log().Lines();
  EXPECT_THAT(log, Contains(" Success "));
  // One device search only: the clicks during the write started nothing.
  EXPECT_EQ(
      std::ranges::count_if(log, [](const std::string& line) { return line.starts_with(" Found device"); }),
      1);
  EXPECT_EQ(clicks_while_writing, 3);
  EXPECT_TRUE(busy_cursor_seen);
  EXPECT_GT(largest_progress_seen, kProgramBlockCount / 2);
  std::cout << "largest pause of the event loop during the update: " << watch.LargestGapMs()
            << " ms; pauses over " << LoopWatch::kLongGapMs << " ms: " << watch.LongGaps() << "\n";
  // Liveness, not speed: with the command on the user-interface thread the loop would stand still for the
  // whole update. A machine loaded by other work may still stall the process once or twice.
  EXPECT_LE(watch.LongGaps(), 3);
  EXPECT_LT(watch.LargestGapMs(), 1000);
}

using SteadyTime = std::chrono::steady_clock::time_point;

// The frames the box hears, each with the moment it came in, from the box's own thread; and a hook that may
// act on a frame as it comes.
class HeardFrames {
 public:
  struct Frame {
    std::string kind;
    SteadyTime at;
  };
  using Hook = std::function<void(const std::string& kind, int count_of_kind)>;

  explicit HeardFrames(Hook hook) : hook_(std::move(hook)) {}

  // The box host's trace: "frame N: Kind (...) at ...".
  void Trace(const std::string& line) {
    const std::size_t colon = line.find(": ");
    if (!line.starts_with("frame ") || colon == std::string::npos) {
      return;
    }
    const std::size_t kind_end = line.find(' ', colon + 2);
    std::string kind = line.substr(colon + 2, kind_end - colon - 2);
    int count = 0;
    {
      const std::lock_guard lock(mutex_);
      frames_.push_back({kind, std::chrono::steady_clock::now()});
      count = static_cast<int>(std::ranges::count(frames_, kind, &Frame::kind));
    }
    hook_(kind, count);
  }
  // Once the box has stopped.
  [[nodiscard]] std::vector<Frame> Frames() {
    const std::lock_guard lock(mutex_);
    return frames_;
  }

 private:
  Hook hook_;
  std::mutex mutex_;
  std::vector<Frame> frames_;  // guarded by mutex_
};

// The runs of at least `least` frames of one kind heard one after another.
std::vector<std::vector<HeardFrames::Frame>> RunsOf(const std::vector<HeardFrames::Frame>& frames,
                                                    const std::string& kind, std::size_t least) {
  std::vector<std::vector<HeardFrames::Frame>> runs;
  std::vector<HeardFrames::Frame> run;
  for (const HeardFrames::Frame& frame : frames) {
    if (frame.kind == kind) {
      run.push_back(frame);
      continue;
    }
    if (run.size() >= least) {
      runs.push_back(run);
    }
    run.clear();
  }
  if (run.size() >= least) {
    runs.push_back(run);
  }
  return runs;
}

std::chrono::milliseconds LargestGap(const std::vector<HeardFrames::Frame>& frames) {
  std::chrono::steady_clock::duration largest{0};
  for (std::size_t i = 1; i < frames.size(); ++i) {
    largest = std::max(largest, frames[i].at - frames[i - 1].at);
  }
  return std::chrono::duration_cast<std::chrono::milliseconds>(largest);
}

struct Interval {
  SteadyTime from;
  SteadyTime to;
};

int CountWithin(const std::vector<HeardFrames::Frame>& frames, const Interval& interval) {
  return static_cast<int>(std::ranges::count_if(frames, [&](const HeardFrames::Frame& frame) {
    return frame.at >= interval.from && frame.at <= interval.to;
  }));
}

// As a user holding the title bar would: the user-interface thread stands still for two seconds, once in the
// middle of the sync burst that enters the boot loader and once in the middle of the block writes, while the
// box notes when each frame comes in.
TEST(ResponsiveMainWindow, AWindowHeldStillForTwoSecondsHoldsUpNeitherTheSyncBurstNorTheBlockWrites) {
  ui::TestApplication();
  constexpr auto kHold = std::chrono::seconds(2);
  // Asked for from the box's thread, kept by the user-interface thread, which looks for a request every few
  // milliseconds.
  std::atomic<int> holds_asked{0};
  std::vector<Interval> holds;
  QTimer hold_timer;
  QObject::connect(&hold_timer, &QTimer::timeout, [&] {
    if (holds_asked.load() > static_cast<int>(holds.size())) {
      const SteadyTime from = std::chrono::steady_clock::now();
      std::this_thread::sleep_for(kHold);
      holds.push_back({from, std::chrono::steady_clock::now()});
    }
  });
  hold_timer.start(5);
  const auto hold_the_window = [&] { ++holds_asked; };
  HeardFrames heard([&](const std::string& kind, int count) {
    if ((kind == "BootHandshake" && count == 10) || (kind == "FlashWriteBlock" && count == 20)) {
      hold_the_window();
    }
  });
  ui::QtDialogHost host;
  MainWindow dlg(host);
  std::vector<HeardFrames::Frame> frames;
  {
    // A box whose firmware wants the sync bursts before it lets the boot loader in.
    RealTimeBox box({.firmware_version = 0x703, .handshake = sim::HandshakeBehaviour::ShortReplyUntilKick},
                    {.trace = [&heard](const std::string& line) { heard.Trace(line); }});
    const std::unique_ptr<BoxCommands> commands = box.Commands(dlg);
    CommandThread command_thread(host.UiQueue());
    dlg.SetCommands(commands.get(), &command_thread);
    host.SetOpenHook([&](ui::QtDialogWindow& w) {
      switch (w.Template().id) {
        case kMainDialogTemplate:
          QTest::mouseClick(w.ControlWidget(kCheckDeviceButton), Qt::LeftButton);
          WaitWhileBusy(dlg);
          QTest::mouseClick(w.ControlWidget(kUpdateFirmwareButton), Qt::LeftButton);
          WaitWhileBusy(dlg);
          QTest::keyClick(&w.Widget(), Qt::Key_Escape);
          break;
        case kUpdateWarningTemplate:
          QTest::mouseClick(w.ControlWidget(kUpdateWarningOkButton), Qt::LeftButton);
          break;
        case kUpdateResultTemplate:
          QTest::keyClick(&w.Widget(), Qt::Key_Return);
          break;
        default:
          ADD_FAILURE() << "unexpected dialog " << w.Template().id;
          QTest::keyClick(&w.Widget(), Qt::Key_Escape);
      }
    });
    EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  }  // the box has stopped
  frames = heard.Frames();

  const std::vector<std::string>& log = dlg.Log().Lines();
  EXPECT_THAT(log, Contains(" Success "));
  EXPECT_EQ(
      std::ranges::count_if(log, [](const std::string& line) { return line.starts_with(" Keep trying"); }), 0)
      << "one pass";
  ASSERT_EQ(holds.size(), 2U);

  // The burst of 101 sync frames, after the handshake that asked for it. (Most of the 11 after the kick
  // reach a box that is restarting, and are not heard.)
  const auto syncs = RunsOf(frames, "BootHandshake", 101);
  ASSERT_EQ(syncs.size(), 1U);
  const std::vector<HeardFrames::Frame> burst(syncs[0].end() - 101, syncs[0].end());
  const auto writes = RunsOf(frames, "FlashWriteBlock", 100);
  ASSERT_EQ(writes.size(), 1U);
  std::cout << "largest gap in the sync burst: " << LargestGap(burst).count()
            << " ms, between block writes: " << LargestGap(writes[0]).count() << " ms\n";

  // The window stood still while the box went on hearing the frames at their pace.
  EXPECT_GE(CountWithin(burst, holds[0]), 50);
  EXPECT_GE(CountWithin(writes[0], holds[1]), 20);
  // Far below the two seconds the window stood still: a machine loaded by other work may still stall the
  // process for a moment.
  constexpr std::chrono::milliseconds kFarBelowTheHold{500};
  EXPECT_LT(LargestGap(burst), kFarBelowTheHold);
  EXPECT_LT(LargestGap(writes[0]), kFarBelowTheHold);
}

}  // namespace
}  // namespace tolvarine
