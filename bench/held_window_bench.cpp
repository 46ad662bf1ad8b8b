// The sync burst that enters the boot loader, with the window left alone and with the window held still for
// two seconds in the middle of the burst (as a user holding its title bar would), in one run: the desktop
// program's update on its command thread against the simulated box on a pseudo-terminal in real time. Prints
// the largest gap between two frames of each burst as the box heard them, against the burst's own spacing.
#include <algorithm>
#include <chrono>
#include <cstdio>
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
#include "ui/headless_dialog.h"
#include "ui/headless_host.h"

namespace {

using namespace tolvarine;  // NOLINT(google-build-using-namespace): a program of its own
using Clock = std::chrono::steady_clock;

constexpr auto kHold = std::chrono::seconds(2);
constexpr std::chrono::milliseconds kSyncFramePause{5};
constexpr std::size_t kSyncFrames = 101;

// When the box heard each frame of the sync burst, from the box's own thread.
class SyncFrameTimes {
 public:
  void Trace(const std::string& line) {
    if (line.starts_with("frame ") && line.find(": BootHandshake ") != std::string::npos) {
      const std::lock_guard lock(mutex_);
      times_.push_back(Clock::now());
    }
  }
  [[nodiscard]] std::size_t Count() {
    const std::lock_guard lock(mutex_);
    return times_.size();
  }
  // The largest gap in the first burst: the kSyncFrames after the handshake that asked for it.
  [[nodiscard]] double LargestBurstGapMs() {
    const std::lock_guard lock(mutex_);
    if (times_.size() < kSyncFrames + 1) {
      return -1;
    }
    Clock::duration largest{0};
    for (std::size_t i = 2; i <= kSyncFrames; ++i) {
      largest = std::max(largest, times_[i] - times_[i - 1]);
    }
    return std::chrono::duration<double, std::milli>(largest).count();
  }

 private:
  std::mutex mutex_;
  std::vector<Clock::time_point> times_;  // guarded by mutex_
};

// One update through the main window, its commands on their command thread; the calling thread plays the
// user-interface thread and, when `hold` is set, stands still for kHold from the tenth frame of the burst on.
// Answers the burst's largest gap, or -1 when the update did not go through.
double LargestSyncGap(bool hold) {
  SyncFrameTimes heard;
  sim::PtyBoxHost box_host(
      {.firmware_version = 0x703, .handshake = sim::HandshakeBehaviour::ShortReplyUntilKick},
      {.trace = [&heard](const std::string& line) { heard.Trace(line); }});
  std::thread serving([&box_host] { box_host.Run(); });
  platform::SinglePortRegistry registry(box_host.PortPath());
  platform::posix::PosixSerialDriver driver;
  platform::posix::SystemClock clock;
  ui::HeadlessHost host;
  MainWindow window(host);
  BoxCommands commands(driver, registry, clock, window.Log(), window, host, CarriedFirmwareImage(), nullptr,
                       &window);
  bool held = false;
  {
    CommandThread command_thread(host.UiQueue());
    window.SetCommands(&commands, &command_thread);
    const auto click_and_wait = [&](ui::HeadlessDialog& d, int button) {
      if (!d.Click(button)) {
        return;
      }
      host.RunPostedUntil([&] {
        if (hold && !held && heard.Count() >= 10) {
          held = true;
          std::this_thread::sleep_for(kHold);
        }
        return !d.IsBusy();
      });
    };
    host.Expect(kMainDialogTemplate, [&](ui::HeadlessDialog& d) {
      click_and_wait(d, kCheckDeviceButton);
      click_and_wait(d, kUpdateFirmwareButton);
      static_cast<void>(d.Click(kCloseButton));
    });
    host.Expect(kUpdateWarningTemplate,
                [](ui::HeadlessDialog& d) { static_cast<void>(d.Click(kUpdateWarningOkButton)); });
    host.Expect(kUpdateResultTemplate, [](ui::HeadlessDialog& d) { static_cast<void>(d.PressEnter()); });
    window.DoModal();
  }
  box_host.RequestStop();
  serving.join();
  const std::vector<std::string>& log = window.Log().Lines();
  const bool succeeded = std::ranges::find(log, " Success ") != log.end();
  const auto retries =
      std::ranges::count_if(log, [](const std::string& line) { return line.starts_with(" Keep trying"); });
  if (retries > 0) {
    std::printf("(%s: the update took %lld passes; the first one's burst counts)\n", hold ? "held" : "alone",
                static_cast<long long>(retries + 1));
  }
  return succeeded && held == hold ? heard.LargestBurstGapMs() : -1;
}

}  // namespace

int main() {
  const double free_window = LargestSyncGap(false);
  const double held_window = LargestSyncGap(true);
  std::printf("largest gap between two frames of the sync burst (frames %lld ms apart):\n",
              static_cast<long long>(kSyncFramePause.count()));
  std::printf("  window left alone                     %8.1f ms\n", free_window);
  std::printf("  window held still for %lld s in the burst %8.1f ms\n", static_cast<long long>(kHold.count()),
              held_window);
  return free_window < 0 || held_window < 0 ? 1 : 0;
}
