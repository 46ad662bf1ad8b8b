#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "sim/box_config.h"
#include "sim/debug_stream.h"
#include "sim/frame.h"
#include "sim/frame_faults.h"
#include "sim/frame_parser.h"
#include "sim/nor_flash.h"
#include "sim/settings_store.h"
#include "sim/sim_time.h"

namespace tolvarine::sim {

enum class BoxMode : std::uint8_t {
  Off,          // unplugged
  Booting,      // restarting: deaf and mute until the boot time has passed
  Application,  // the application firmware runs (at 115,200 baud)
  BootLoader,   // the chip's boot loader runs
};

// One byte leaving the box: the instant its stop bit ends at the host, its value, and the rate it was sent
// at.
struct TimedByte {
  SimTime at{0};
  std::uint8_t value = 0;
  std::uint32_t baud = 0;
};

// A frame as the box received it: the instant its last byte ended, the line rate, and the mode it met.
struct FrameRecord {
  SimTime at{0};
  std::uint32_t baud = 0;
  BoxMode mode = BoxMode::Off;
  Frame frame;
};

// The simulated box: application firmware, the chip's boot loader, flash, settings and debug output behind
// one UART. It is driven purely by events: bytes come in with their instants and go out with theirs, so the
// same model serves a virtual clock and a real one. It never sleeps and has no threads; call it from one
// thread.
//
// The UART listens and talks at one rate at a time; a byte sent at another rate is dropped, as is every byte
// that arrives while the chip is restarting or unplugged.
class Box {
 public:
  static constexpr std::uint32_t kStartRate = 115'200;

  // A box that has been running for a while: its firmware is up when the simulation starts.
  explicit Box(BoxConfig config = {});

  // Bytes from the host, all sent at host_baud: byte i ends at first_byte_end + i * ByteTime(host_baud).
  void Receive(SimTime first_byte_end, std::uint32_t host_baud, std::span<const std::uint8_t> bytes);
  // When the next byte for the host arrives, if one is due; the debug output counts, lazily.
  [[nodiscard]] std::optional<SimTime> NextOutputAt() const;
  // The bytes that have arrived at the host by `until`, in order. Instants passed to the box never go back.
  std::vector<TimedByte> TakeOutputUntil(SimTime until);
  // Lets the box's own time pass (restarts finishing, rate switches, debug output); the calls above do it
  // too.
  void AdvanceTo(SimTime instant);

  // Unplugging cuts the power; plugging in again starts the chip from its flash, after the boot time.
  void PowerOff(SimTime at);
  void PowerOn(SimTime at);

  // Inspection, as of the last instant the box was given.
  [[nodiscard]] BoxMode Mode() const { return mode_; }
  // The rate the UART listens and talks at; 0 while off or restarting.
  [[nodiscard]] std::uint32_t ListeningRate() const { return rate_; }
  [[nodiscard]] const NorFlash& Flash() const { return flash_; }
  NorFlash& Flash() { return flash_; }
  SettingsStore& Settings() { return settings_; }
  // The scripted faults; rules added or changed here apply to the frames still to come.
  FaultScript& Faults() { return faults_.Script(); }
  [[nodiscard]] const std::vector<FrameRecord>& FrameLog() const { return frame_log_; }
  // Restarts of the chip: by the reboot pair, by the kick, and power-ups after unplugging.
  [[nodiscard]] std::size_t RestartCount() const { return restarts_; }
  // Bytes that arrived at the wrong rate, while restarting or while off.
  [[nodiscard]] std::size_t DroppedByteCount() const { return dropped_; }
  [[nodiscard]] bool DebugRunning() const { return debug_.Running(); }
  // Debug bytes produced since the box was made: DebugStream::ByteAt(0 .. count - 1).
  [[nodiscard]] std::uint64_t DebugBytesProduced() const { return debug_.ProducedCount(); }
  // The running application's version as its "/v" reply tells it; 0 when no application runs.
  [[nodiscard]] int RunningVersion() const { return mode_ == BoxMode::Application ? app_version_ : 0; }

 private:
  enum class BootTarget : std::uint8_t { FromFlash, BootLoader };

  // Something the box does at a later instant.
  struct Transition {
    enum class Kind : std::uint8_t { SwitchRate, Restart, BootDone } kind;
    SimTime at{0};
    std::uint32_t rate = 0;
    BootTarget target = BootTarget::FromFlash;
  };

  // What a frame makes the box do: the reply, the time its work takes before the reply, and a change of state
  // once the reply has left.
  struct Reaction {
    std::vector<std::uint8_t> reply;
    SimTime work{0};
    std::optional<Transition> after_reply;
  };

  void HandleFrame(const Frame& frame, SimTime at, std::uint32_t baud);
  std::optional<Reaction> ApplicationReaction(const Frame& frame, SimTime at);
  std::optional<Reaction> BootLoaderReaction(const Frame& frame);
  std::optional<Reaction> RebootRegisterReaction(const Frame& frame);

  void Send(std::span<const std::uint8_t> bytes, SimTime ready_at);
  void Emit(std::uint8_t value, SimTime ready_at);
  void Schedule(Transition transition);
  void Apply(const Transition& transition);
  void Restart(SimTime at, BootTarget target);
  void FinishBoot(BootTarget target);
  void DropOutputAfter(SimTime instant);

  BoxConfig config_;
  NorFlash flash_;
  SettingsStore settings_;
  DebugStream debug_;
  FaultPlayer faults_;
  FrameParser parser_;

  BoxMode mode_ = BoxMode::Off;
  std::uint32_t rate_ = 0;
  SimTime now_{0};
  std::optional<SimTime> last_byte_at_;
  SimTime busy_until_{0};
  SimTime tx_free_at_{0};
  std::deque<TimedByte> output_;
  std::vector<Transition> transitions_;  // in instant order

  std::vector<std::uint8_t> app_reply_;  // the running application's "/v" reply
  int app_version_ = 0;
  bool silent_ = false;        // silent_until_restart, until the first restart
  bool reboot_armed_ = false;  // the 5A half of the reboot pair has come
  std::optional<SimTime> last_handshake_at_;
  std::uint8_t status_register_ = 0;

  std::vector<FrameRecord> frame_log_;
  std::size_t restarts_ = 0;
  std::size_t dropped_ = 0;
};

}  // namespace tolvarine::sim
