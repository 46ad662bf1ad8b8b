// A whole firmware update through the real serial code (termios, ppoll time-outs) against the simulated box
// served on a pseudo-terminal in real time, as tolvarine-sim serves it: the box paces its bytes at the line
// rate and takes its flash timings. Prints the wall time, the floor that the protocol and the box allow,
// their ratio and the updating thread's CPU time.
//
// The floor adds up, for every frame the box heard: the frame's and its reply's time on the wire at the rate
// it went at, the box's work and its reply latency; then the fixed sleeps of the update and the box's
// restarts. The pseudo-terminal host hands a reply over up to its send-ahead before the reply's instants (so
// that a late wake-up cannot split it), so each answered exchange may end that much sooner; the floor takes
// that off. Whatever the update takes beyond the floor is the host's: its reply reader's patience, its reads'
// time-outs, the scheduler.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "firmware/firmware_image.h"
#include "firmware/firmware_update.h"
#include "link/device_session.h"
#include "log/message_log.h"
#include "platform/posix/posix_serial_driver.h"
#include "platform/posix/system_clock.h"
#include "sim/box_config.h"
#include "sim/pty/pty_box_host.h"
#include "sim/sim_registry.h"

namespace {

using tolvarine::sim::BoxConfig;
using tolvarine::sim::BoxTiming;
using tolvarine::sim::FrameKind;
using tolvarine::sim::FrameRecord;
using Seconds = std::chrono::duration<double>;

// The update's own sleeps on a straight run: before the baud switch, after it, and before the block read.
constexpr Seconds kFixedSleeps{0.3};
constexpr Seconds kSyncFramePause{0.005};
constexpr int kSyncFrames = 101 + 11;

Seconds WireTime(std::size_t bytes, std::uint32_t baud) {
  return Seconds(10.0 * static_cast<double>(bytes) / baud);
}

struct Floor {
  Seconds wire{0};
  Seconds box_work{0};
  Seconds sleeps{0};
  Seconds send_ahead{0};  // taken off
  [[nodiscard]] Seconds Total() const { return wire + box_work + sleeps - send_ahead; }
};

// What the box answers to a frame, and the work before it, as the simulated box does.
struct Answer {
  std::size_t reply_bytes = 0;
  Seconds work{0};
};

Answer AnswerTo(const FrameRecord& record, const BoxConfig& config) {
  const BoxTiming& t = config.timing;
  const auto& bytes = record.frame.bytes;
  switch (record.frame.kind) {
    case FrameKind::LinkCheck:
    case FrameKind::BootHandshake:
      return {8, Seconds(0)};
    case FrameKind::SetBaud:
      return {50, Seconds(0)};
    case FrameKind::RebootWrite5A:
    case FrameKind::RegisterWrite:
      return {15, Seconds(0)};
    case FrameKind::RebootWriteA5:
      return {5, Seconds(0)};
    case FrameKind::FlashStatusRead:
    case FrameKind::FlashStatusClear:
      return {13, Seconds(0)};
    case FrameKind::FlashErase:
      return {16, bytes.size() > 8 && bytes[8] == 0xD8 ? t.block_erase : t.sector_erase};
    case FrameKind::FlashWriteBlock:
      return {15, t.block_write};
    case FrameKind::FlashReadBlock:
      return {config.read_block_reply_length, t.block_read};
    case FrameKind::FlashCrc:
      return {11, t.crc_per_sector * static_cast<int>((tolvarine::kCrcRangeEnd + 1) / 0x1000)};
    default:
      return {0, Seconds(0)};
  }
}

Floor FloorOf(const tolvarine::sim::Box& box, const BoxConfig& config, Seconds send_ahead) {
  Floor floor;
  bool synced = false;
  for (const FrameRecord& record : box.FrameLog()) {
    const Answer answer = AnswerTo(record, config);
    const Seconds wire = WireTime(record.frame.bytes.size() + answer.reply_bytes, record.baud);
    floor.wire += wire;
    floor.box_work += answer.work;
    if (answer.reply_bytes > 0) {
      floor.box_work += config.timing.reply_latency;
      floor.send_ahead += std::min(send_ahead, wire + answer.work + Seconds(config.timing.reply_latency));
    }
    synced = synced || record.frame.kind == FrameKind::BootKick;
  }
  floor.box_work += config.timing.boot_time * static_cast<int>(box.RestartCount());
  floor.sleeps = kFixedSleeps + (synced ? kSyncFramePause * kSyncFrames : Seconds(0));
  return floor;
}

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

int main() {
  using namespace tolvarine;
  const BoxConfig config{.firmware_version = 0x703};
  sim::PtyBoxHost host(config);
  if (!host.Valid()) {
    std::fprintf(stderr, "no pseudo-terminal: %s\n", host.Error().c_str());
    return 1;
  }
  std::thread box_thread([&host] { host.Run(); });

  platform::posix::PosixSerialDriver driver;
  sim::SimPortRegistry registry;
  platform::posix::SystemClock clock;
  MessageLog log;
  DeviceSession session(driver, registry, clock, log);
  session.Link().SetPortName(host.PortPath());
  session.Firmware().AssumeVersion(config.firmware_version);

  const double cpu_start = ThreadCpuSeconds();
  const auto wall_start = std::chrono::steady_clock::now();
  const UpdateOutcome result = RunFirmwareUpdate(session, CarriedFirmwareImage()).outcome;
  const Seconds wall = std::chrono::steady_clock::now() - wall_start;
  const double cpu = ThreadCpuSeconds() - cpu_start;

  host.RequestStop();
  box_thread.join();
  const Floor floor = FloorOf(host.BoxModel(), config, sim::PtyHostOptions{}.send_ahead);

  std::printf("firmware update over a pseudo-terminal, flash at 1,000,000 baud: %s\n",
              result == UpdateOutcome::Done ? "succeeded" : "FAILED");
  for (const std::string& line : log.Lines()) {
    if (line.find("Keep trying") != std::string::npos || line.find("Fail") != std::string::npos) {
      std::printf("  log: %s\n", line.c_str());
    }
  }
  std::printf("  frames the box heard        %zu\n", host.BoxModel().FrameLog().size());
  std::printf("  wall time                   %8.3f s\n", wall.count());
  std::printf(
      "  floor                       %8.3f s  (wire %.3f s + box work %.3f s + fixed sleeps %.3f s - replies "
      "handed over early %.3f s)\n",
      floor.Total().count(), floor.wire.count(), floor.box_work.count(), floor.sleeps.count(),
      floor.send_ahead.count());
  std::printf("  wall / floor                %8.3f\n", wall.count() / floor.Total().count());
  std::printf("  host CPU (updating thread)  %8.3f s  (%.1f %% of the wall time)\n", cpu,
              100.0 * cpu / wall.count());
  std::printf("  bytes lost: rate mismatch %zu, input queue full %zu\n", host.Losses().host_rate_mismatch,
              host.Losses().host_not_reading);
  return result == UpdateOutcome::Done ? 0 : 1;
}
