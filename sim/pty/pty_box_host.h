#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "platform/posix/unique_fd.h"
#include "sim/box.h"
#include "sim/box_config.h"
#include "sim/pty/monotonic_sim_clock.h"
#include "sim/pty/port_link.h"
#include "sim/pty/pty_pair.h"

namespace tolvarine::sim {

struct PtyHostOptions {
  // The box vanishes, both ends of the pseudo-terminal closing, as soon as it has received this many frames
  // (counted from the start), before it answers the last of them: a box pulled out mid-exchange.
  std::optional<std::size_t> vanish_after_frames;
  // How far ahead of their instants the box's bytes may be handed to the terminal, so that a reply goes out
  // in one piece. A late wake-up of this process, on a busy machine, would otherwise show as a pause in the
  // middle of a reply, which the program's reads take for its end; USB serial converters hand bytes over in
  // bursts anyway. Zero hands each byte over at its instant.
  SimTime send_ahead = std::chrono::milliseconds{5};
  // The box takes the program's bytes off the line only this often (a busy microcontroller polling its
  // UART), so what the program wrote last waits in the terminal; nothing: as soon as they come.
  std::optional<std::chrono::milliseconds> read_period;
  // Told, one line at a time, of every frame the box receives and of bytes that are lost; may be empty.
  std::function<void(const std::string& line)> trace;
  // A symbolic link to the port, there while the box is (PortLink); none when empty.
  std::string link;
};

// Bytes that did not make it across the line, by cause.
struct PtyHostLosses {
  std::size_t host_rate_mismatch = 0;  // the box sent at a rate the program's port was not set to
  std::size_t host_not_reading = 0;    // the port's input queue was full
};

// Serves the simulated box on a pseudo-terminal in real time. The box model is driven by events: what the
// program writes reaches it with the instants the bytes would take on the wire at the program's line rate
// (read from the terminal's settings as the bytes come), and what it answers is written to the terminal when
// each byte's instant comes, so replies arrive paced at the line rate. A byte sent at a rate the other side
// is not set to is lost, in both directions, as between two real UARTs.
//
// Run() works on the calling thread; RequestStop() and RequestVanish() may come from any thread or from a
// signal handler.
class PtyBoxHost {
 public:
  enum class Ending : std::uint8_t {
    Stopped,   // RequestStop()
    Vanished,  // RequestVanish() or vanish_after_frames: the pseudo-terminal is gone
    Failed,    // the pseudo-terminal could not be made or stopped working
  };

  explicit PtyBoxHost(BoxConfig config, PtyHostOptions options = {});
  PtyBoxHost(const PtyBoxHost&) = delete;
  PtyBoxHost& operator=(const PtyBoxHost&) = delete;

  // Whether the pseudo-terminal is ready; Error() says why not.
  [[nodiscard]] bool Valid() const { return pty_.Valid() && wake_.Valid() && link_.Error().empty(); }
  [[nodiscard]] const std::string& Error() const { return error_; }
  // The device path the program opens as the box's serial port.
  [[nodiscard]] const std::string& PortPath() const { return pty_.SlavePath(); }

  // Serves the box until a request or a vanishing ends it.
  Ending Run();

  void RequestStop() noexcept { Request(kStopBit); }
  // The box is pulled out: the pseudo-terminal closes and Run() ends.
  void RequestVanish() noexcept { Request(kVanishBit); }

  // For inspection once Run() has returned.
  [[nodiscard]] const Box& BoxModel() const { return box_; }
  [[nodiscard]] const PtyHostLosses& Losses() const { return losses_; }

 private:
  // While bytes are flowing the terminal is topped up this often: well within the 1 ms pause that ends a read
  // of the program, and far from one wake-up per byte at 1,000,000 baud.
  static constexpr SimTime kRefillPeriod = std::chrono::microseconds{250};
  static constexpr int kStopBit = 1;
  static constexpr int kVanishBit = 2;

  void Request(int bit) noexcept;
  // How Run() ends now, if it does: a request, or the frame count it is to vanish at.
  std::optional<Ending> Due();
  // Waits for the program's bytes, a request or the time to send, and takes what the program sent. False
  // when the pseudo-terminal fails (Error() says how).
  bool WaitAndReceive();
  void ReceiveFromHost();
  void Feed(std::span<const std::uint8_t> bytes, std::uint32_t host_rate);
  void SendDueBytes(SimTime until);
  void TraceNewFrames();
  void Trace(const std::string& line) const;

  PtyHostOptions options_;
  PtyPair pty_;
  PortLink link_;
  platform::posix::UniqueFd wake_;
  std::string error_;
  MonotonicSimClock clock_;  // before the box: both start at instant 0 together
  Box box_;
  std::atomic<int> requests_{0};

  // When the last byte the program sent has crossed the wire; later bytes queue behind it.
  SimTime receive_wire_free_{0};
  // With a read period: when the box next looks at the line.
  SimTime next_read_at_{0};
  std::size_t frames_traced_ = 0;
  std::size_t drops_traced_ = 0;
  PtyHostLosses losses_;
};

}  // namespace tolvarine::sim
