// How closely the serial port keeps the link's read time-outs on a real terminal (a pseudo-terminal): a read
// of n bytes with nothing coming should end after n + 1 ms, and bytes that arrive 0.5 ms apart should come
// in one read while bytes 1.3 ms apart end the read after each byte (a gap of more than 1 ms).
#include <pty.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "bench/link_on_pty.h"

namespace {

using tolvarine::platform::IoResult;
using tolvarine::platform::SerialPort;
using SteadyClock = std::chrono::steady_clock;
using Micro = std::chrono::duration<double, std::micro>;

void SleepUntil(SteadyClock::time_point when) {
  const auto since_epoch = when.time_since_epoch();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since_epoch);
  const timespec at{.tv_sec = static_cast<time_t>(seconds.count()),
                    .tv_nsec = static_cast<long>(std::chrono::nanoseconds(since_epoch - seconds).count())};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) != 0) {
  }
}

void MeasureEmptyReads(SerialPort& port) {
  std::printf("Read of n bytes with nothing coming (expected n + 1 ms), 200 reads each:\n");
  std::printf("  %5s %10s %10s %10s %10s\n", "n", "min ms", "median ms", "p99 ms", "max ms");
  for (const std::size_t n : {1, 8, 64, 256}) {
    std::vector<std::uint8_t> buffer(n);
    std::vector<double> elapsed;
    for (int i = 0; i < 200; ++i) {
      const SteadyClock::time_point start = SteadyClock::now();
      port.Read(buffer);
      elapsed.push_back(Micro(SteadyClock::now() - start).count() / 1000.0);
    }
    std::sort(elapsed.begin(), elapsed.end());
    std::printf("  %5zu %10.3f %10.3f %10.3f %10.3f\n", n, elapsed.front(), elapsed[elapsed.size() / 2],
                elapsed[elapsed.size() * 99 / 100], elapsed.back());
  }
}

// Sends ten bytes `spacing` apart from the box's side and counts the reads of up to ten bytes that it
// takes to collect them.
void MeasureGapRule(SerialPort& port, int master, std::chrono::microseconds spacing) {
  constexpr int kTrials = 50;
  constexpr std::size_t kBytes = 10;
  std::map<int, int> reads_needed;
  int lost = 0;
  int matched = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    port.DiscardInput();
    const SteadyClock::time_point first = SteadyClock::now() + std::chrono::milliseconds(2);
    std::vector<SteadyClock::time_point> sent;
    std::thread box([&] {
      for (std::size_t i = 0; i < kBytes; ++i) {
        SleepUntil(first + i * spacing);
        const std::uint8_t byte = static_cast<std::uint8_t>(i);
        if (write(master, &byte, 1) != 1) {
          return;
        }
        sent.push_back(SteadyClock::now());
      }
    });
    std::size_t got = 0;
    int reads = 0;
    const SteadyClock::time_point give_up = SteadyClock::now() + std::chrono::milliseconds(200);
    while (got < kBytes && SteadyClock::now() < give_up) {
      std::uint8_t buffer[kBytes];
      const IoResult read = port.Read(buffer);
      if (read.count > 0) {
        ++reads;
        got += read.count;
      }
    }
    box.join();
    if (got < kBytes) {
      ++lost;
    }
    ++reads_needed[reads];
    // A loaded machine wakes the sender late or early now and then; judge the reads by the gaps it made.
    int expected = 1;
    for (std::size_t i = 1; i < sent.size(); ++i) {
      expected += sent[i] - sent[i - 1] > std::chrono::milliseconds(1) ? 1 : 0;
    }
    matched += reads == expected ? 1 : 0;
  }
  std::printf("  %.1f ms apart:", std::chrono::duration<double, std::milli>(spacing).count());
  for (const auto& [reads, trials] : reads_needed) {
    std::printf("  %d read%s in %d trial%s", reads, reads == 1 ? "" : "s", trials, trials == 1 ? "" : "s");
  }
  std::printf("\n    reads matched the gaps actually sent in %d of %d trials", matched, kTrials);
  std::printf(lost > 0 ? ", %d trials lost bytes\n" : "\n", lost);
}

}  // namespace

int main() {
  const std::unique_ptr<tolvarine::bench::LinkOnPty> link = tolvarine::bench::LinkOnPty::Open();
  if (!link) {
    return 1;
  }
  SerialPort& port = link->Port();
  const int master = link->Master();

  MeasureEmptyReads(port);
  std::printf("Ten bytes from the box, read ten at a time (1 ms gap rule; 1 read = merged, 10 = split):\n");
  MeasureGapRule(port, master, std::chrono::microseconds(500));
  MeasureGapRule(port, master, std::chrono::microseconds(1300));
  return 0;
}
