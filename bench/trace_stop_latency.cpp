// How soon a debug trace capture stops: from the moment OK asks the reader thread to finish until the thread
// has ended, on a real terminal (a pseudo-terminal) with the link's read time-outs. On an idle line the
// reader waits in a read that its time-outs would end only after 257 ms; the cancel ends it at once. On a
// busy line (the box's output at 115,200 baud pace) reads end every few milliseconds anyway.
#include <pty.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include "bench/link_on_pty.h"
#include "trace/capture_block.h"
#include "trace/trace_file.h"
#include "trace/trace_reader.h"

namespace {

using tolvarine::CaptureBlock;
using tolvarine::TraceFile;
using tolvarine::TraceReader;
using tolvarine::platform::SerialPort;
using SteadyClock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

constexpr int kTrials = 200;

// The box's side: its debug output at the line's pace, 64 bytes every 5.6 ms, while `running`.
void Stream(int master, const std::atomic<bool>& running) {
  std::vector<std::uint8_t> chunk(64);
  for (std::size_t i = 0; i < chunk.size(); ++i) {
    chunk[i] = static_cast<std::uint8_t>(i);
  }
  SteadyClock::time_point next = SteadyClock::now();
  while (running.load()) {
    if (write(master, chunk.data(), chunk.size()) < 0) {
      return;
    }
    next += std::chrono::microseconds(5600);
    std::this_thread::sleep_until(next);
  }
}

// Also drains what the terminal holds between trials, so that a full input queue never stalls the box.
void Measure(const char* title, SerialPort& port) {
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> settle_us(0, 20'000);
  std::vector<double> elapsed;
  std::int64_t captured = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    TraceFile file;
    if (!file.Create()) {
      std::fprintf(stderr, "cannot create %s\n", TraceFile::kName);
      return;
    }
    CaptureBlock block{.port = &port, .file = &file, .count = 0};
    TraceReader reader;
    reader.Start(block);
    // Stop at any point of a read, not only at its start.
    std::this_thread::sleep_for(std::chrono::microseconds(settle_us(random)));
    const SteadyClock::time_point start = SteadyClock::now();
    reader.Stop();
    elapsed.push_back(Millis(SteadyClock::now() - start).count());
    captured += block.count;
    // A cancel the reader did not need would end the next trial's first read at once.
    port.DiscardInput();
    std::array<std::uint8_t, 1> discard{};
    port.Read(discard);
  }
  std::sort(elapsed.begin(), elapsed.end());
  std::printf("  %-34s %9.3f %9.3f %9.3f %9.3f   (%lld bytes captured)\n", title, elapsed.front(),
              elapsed[elapsed.size() / 2], elapsed[elapsed.size() * 99 / 100], elapsed.back(),
              static_cast<long long>(captured));
}

}  // namespace

int main() {
  const std::unique_ptr<tolvarine::bench::LinkOnPty> link = tolvarine::bench::LinkOnPty::Open();
  if (!link) {
    return 1;
  }
  SerialPort& port = link->Port();
  const int master = link->Master();

  // The trace file goes where it always goes, the current directory: here a scratch one.
  const std::filesystem::path home = std::filesystem::current_path();
  std::string scratch = (std::filesystem::temp_directory_path() / "trace-stop-latency-XXXXXX").string();
  if (mkdtemp(scratch.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  std::filesystem::current_path(scratch);

  std::printf(
      "Stop latency of the capture's reader thread, %d stops each (a read alone would take up to 257 ms):\n",
      kTrials);
  std::printf("  %-34s %9s %9s %9s %9s\n", "", "min ms", "median ms", "p99 ms", "max ms");
  Measure("idle line", port);
  std::atomic<bool> running{true};
  std::thread box(Stream, master, std::cref(running));
  Measure("box output at 115,200 baud pace", port);
  running = false;
  box.join();

  std::filesystem::current_path(home);
  std::filesystem::remove_all(scratch);
  return 0;
}
