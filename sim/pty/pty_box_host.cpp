#include "sim/pty/pty_box_host.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>
#include <vector>

namespace tolvarine::sim {
namespace {

std::string Milliseconds(SimTime instant) {
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%.3f", static_cast<double>(instant.count()) / 1000.0);
  return text.data();
}

const char* ModeName(BoxMode mode) {
  switch (mode) {
    case BoxMode::Off:
      return "off";
    case BoxMode::Booting:
      return "restarting";
    case BoxMode::Application:
      return "application";
    case BoxMode::BootLoader:
      return "boot loader";
  }
  return "?";
}

}  // namespace

PtyBoxHost::PtyBoxHost(BoxConfig config, PtyHostOptions options)
    : options_(std::move(options)),
      wake_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
      error_(pty_.Error()),
      box_(std::move(config)) {
  if (error_.empty() && !wake_.Valid()) {
    error_ = "cannot create an event descriptor: " + std::generic_category().message(errno);
  }
  if (error_.empty() && !options_.link.empty()) {
    link_ = PortLink(options_.link, pty_.SlavePath());
    error_ = link_.Error();
  }
}

void PtyBoxHost::Request(int bit) noexcept {
  requests_.fetch_or(bit);
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = ::write(wake_.Get(), &one, sizeof one);
}

std::optional<PtyBoxHost::Ending> PtyBoxHost::Due() {
  const int requests = requests_.load();
  const bool vanish_due =
      options_.vanish_after_frames && box_.FrameLog().size() >= *options_.vanish_after_frames;
  if ((requests & kVanishBit) != 0 || vanish_due) {
    Trace("the box vanishes");
    link_.Remove();
    pty_.Close();
    return Ending::Vanished;
  }
  if ((requests & kStopBit) != 0) {
    return Ending::Stopped;
  }
  return std::nullopt;
}

PtyBoxHost::Ending PtyBoxHost::Run() {
  if (!Valid()) {
    return Ending::Failed;
  }
  for (;;) {
    if (const std::optional<Ending> ending = Due()) {
      return *ending;
    }
    SendDueBytes(clock_.Now() + options_.send_ahead);
    if (!WaitAndReceive()) {
      return Ending::Failed;
    }
  }
}

bool PtyBoxHost::WaitAndReceive() {
  // Woken when the program writes, when a request comes, and in time to top up the terminal with what the
  // box is sending.
  std::optional<SimTime> next = box_.NextOutputAt();
  if (next) {
    *next = *next - options_.send_ahead + std::min(options_.send_ahead, kRefillPeriod);
  }
  // A box that reads only now and then leaves the line alone until its next look.
  const bool looks_now = !options_.read_period || clock_.Now() >= next_read_at_;
  if (!looks_now) {
    next = next ? std::min(*next, next_read_at_) : next_read_at_;
  }
  timespec timeout{};
  if (next) {
    timeout = clock_.TimeoutUntil(*next);
  }
  const short line_events = looks_now ? POLLIN : 0;
  std::array<pollfd, 2> watched{{{.fd = pty_.Master(), .events = line_events, .revents = 0},
                                 {.fd = wake_.Get(), .events = POLLIN, .revents = 0}}};
  const int ready = ::ppoll(watched.data(), watched.size(), next ? &timeout : nullptr, nullptr);
  if (ready < 0) {
    if (errno == EINTR) {
      return true;
    }
    error_ = "waiting on the pseudo-terminal failed: " + std::generic_category().message(errno);
    return false;
  }
  if ((watched[1].revents & POLLIN) != 0) {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t taken = ::read(wake_.Get(), &count, sizeof count);
  }
  // The box's own slave descriptor keeps the master from ever hanging up; anything else is broken.
  if ((watched[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
    error_ = "the pseudo-terminal stopped working";
    return false;
  }
  if ((watched[0].revents & POLLIN) != 0) {
    ReceiveFromHost();
    if (options_.read_period) {
      next_read_at_ = clock_.Now() + std::chrono::duration_cast<SimTime>(*options_.read_period);
    }
  }
  return true;
}

void PtyBoxHost::ReceiveFromHost() {
  // The rate the program's port is set to now is the rate these bytes went out at: the link changes the rate
  // only between exchanges, never with bytes of its own still on their way.
  const std::uint32_t host_rate = pty_.HostLineRate();
  std::array<std::uint8_t, 4096> chunk{};
  for (;;) {
    const ssize_t n = ::read(pty_.Master(), chunk.data(), chunk.size());
    if (n > 0) {
      Feed(std::span(chunk.data(), static_cast<std::size_t>(n)), host_rate);
      if (options_.vanish_after_frames && box_.FrameLog().size() >= *options_.vanish_after_frames) {
        return;  // gone before the rest arrives
      }
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return;
    }
  }
}

void PtyBoxHost::Feed(std::span<const std::uint8_t> bytes, std::uint32_t host_rate) {
  const SimTime now = clock_.Now();
  if (host_rate == 0) {
    box_.Receive(now, 0, bytes);  // nothing the box can make sense of
  } else {
    // The bytes cross the wire one after the other from the moment they are seen, behind any still crossing.
    const SimTime byte_time = ByteTime(host_rate);
    const SimTime first_end = std::max(now, receive_wire_free_) + byte_time;
    box_.Receive(first_end, host_rate, bytes);
    receive_wire_free_ = first_end + static_cast<SimTime::rep>(bytes.size() - 1) * byte_time;
  }
  TraceNewFrames();
  if (box_.DroppedByteCount() > drops_traced_) {
    const std::string how = host_rate == 0 ? std::string("in a format the box cannot read")
                                           : "at " + std::to_string(host_rate) + " baud";
    const std::string box_state = box_.ListeningRate() == 0
                                      ? std::string("was restarting")
                                      : "listens at " + std::to_string(box_.ListeningRate()) + " baud";
    Trace(std::to_string(box_.DroppedByteCount() - drops_traced_) + " byte(s) not heard: sent " + how +
          " while the box " + box_state);
    drops_traced_ = box_.DroppedByteCount();
  }
}

void PtyBoxHost::SendDueBytes(SimTime until) {
  const std::vector<TimedByte> due = box_.TakeOutputUntil(until);
  if (due.empty()) {
    return;
  }
  const std::uint32_t host_rate = pty_.HostLineRate();
  std::vector<std::uint8_t> heard;
  heard.reserve(due.size());
  std::size_t mismatched = 0;
  for (const TimedByte& byte : due) {
    if (byte.baud == host_rate) {
      heard.push_back(byte.value);
    } else {
      ++mismatched;
    }
  }
  if (mismatched > 0) {
    losses_.host_rate_mismatch += mismatched;
    Trace(std::to_string(mismatched) + " byte(s) lost: the box sends at " + std::to_string(due.front().baud) +
          " baud, the port is set to " + std::to_string(host_rate));
  }
  std::size_t written = 0;
  while (written < heard.size()) {
    const ssize_t n = ::write(pty_.Master(), heard.data() + written, heard.size() - written);
    if (n > 0) {
      written += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  // A port nobody reads overflows: the rest is lost, as with a UART.
  losses_.host_not_reading += heard.size() - written;
}

void PtyBoxHost::TraceNewFrames() {
  const std::vector<FrameRecord>& frames = box_.FrameLog();
  for (; frames_traced_ < frames.size(); ++frames_traced_) {
    const FrameRecord& record = frames[frames_traced_];
    Trace("frame " + std::to_string(frames_traced_ + 1) + ": " +
          std::string(FrameKindName(record.frame.kind)) + " (" + std::to_string(record.frame.bytes.size()) +
          " bytes) at " + Milliseconds(record.at) + " ms, " + std::to_string(record.baud) + " baud, to the " +
          ModeName(record.mode));
  }
}

void PtyBoxHost::Trace(const std::string& line) const {
  if (options_.trace) {
    options_.trace(line);
  }
}

}  // namespace tolvarine::sim
