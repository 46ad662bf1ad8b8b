/*
 * Turns timed host bytes into timed reply bytes. Received bytes pass through parser_, a finished
 * frame goes to the reaction for the current mode, and the reply waits in output_ with the instant
 * each byte ends. State changes that must wait sit in transitions_, and AdvanceTo applies them in
 * time order, interleaved with the debug bytes. rate_ and mode_ hold for the instant last reached,
 * so the box must be advanced to a new instant before either is used there.
 */
#include "sim/box.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "link/version_reply.h"
#include "sim/app_firmware_layout.h"
#include "sim/hci_reply.h"

namespace tolvarine::sim {

namespace {

// Exact contents win over the version, record and tail options. In a generated image the tail is
// filled only when the chosen place yields a record address.
NorFlash InitialFlash(const BoxConfig& config) {
  if (config.flash) {
    return NorFlash(*config.flash);
  }
  std::vector<std::uint8_t> flash =
      MakeBoxFlash(config.firmware_version, config.bt_record, config.bt_address);
  const std::optional<std::uint32_t> record_address = BtRecordAddress(config.bt_record);
  if (config.record_tail_every_byte_value && record_address) {
    FillRecordTailWithEveryByteValue(flash, *record_address);
  }
  return NorFlash(std::move(flash));
}

}  // namespace

// config_ is the first member declared, so it is initialised before the members built from it;
// moving it down in the class would let them read an unset config. The boot here takes no time and
// does not count as a restart.
Box::Box(BoxConfig config)
    : config_(std::move(config)),
      flash_(InitialFlash(config_)),
      settings_(config_.settings),
      debug_(config_.debug),
      faults_(config_.faults),
      silent_(config_.silent_until_restart),
      status_register_(config_.flash_status_register) {
  FinishBoot(BootTarget::FromFlash);
}

void Box::Receive(SimTime first_byte_end, std::uint32_t host_baud, std::span<const std::uint8_t> bytes) {
  if (host_baud == 0) {
    dropped_ += bytes.size();
    return;
  }
  const SimTime byte_time = ByteTime(host_baud);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const SimTime at = std::max(first_byte_end + static_cast<SimTime::rep>(i) * byte_time, now_);
    // A rate switch or restart can fall between two bytes of one call, so time moves on before
    // this byte's rate is compared.
    AdvanceTo(at);
    if (rate_ == 0 || host_baud != rate_) {
      ++dropped_;
      continue;
    }
    if (last_byte_at_ && at - *last_byte_at_ > config_.timing.frame_gap_reset) {
      parser_.Reset();
    }
    last_byte_at_ = at;
    if (auto frame = parser_.Feed(bytes[i])) {
      // A kick frame sets rate_ to 0 in here, so the bytes left in this call are then dropped.
      HandleFrame(*frame, at, host_baud);
    }
  }
}

std::optional<SimTime> Box::NextOutputAt() const {
  if (!output_.empty()) {
    return output_.front().at;
  }
  const auto ready = debug_.NextReadyAt();
  if (!ready) {
    return std::nullopt;
  }
  for (const auto& transition : transitions_) {
    if (transition.at <= *ready && transition.kind != Transition::Kind::SwitchRate) {
      return std::nullopt;  // the chip restarts before that byte is ready
    }
  }
  return std::max(*ready, tx_free_at_) + ByteTime(rate_);
}

std::vector<TimedByte> Box::TakeOutputUntil(SimTime until) {
  AdvanceTo(until);
  std::vector<TimedByte> out;
  while (!output_.empty() && output_.front().at <= until) {
    out.push_back(output_.front());
    output_.pop_front();
  }
  return out;
}

void Box::AdvanceTo(SimTime instant) {
  while (true) {
    const auto debug_ready = debug_.NextReadyAt();
    // On a tie the transition goes first, so a restart silences a debug byte that is ready at the
    // same instant.
    const bool transition_due = !transitions_.empty() && transitions_.front().at <= instant &&
                                (!debug_ready || transitions_.front().at <= *debug_ready);
    if (transition_due) {
      // Copied before the erase because Restart empties transitions_ while the copy is still in
      // use. A Restart due at 5 ms queues BootDone for 55 ms with the default boot time, and this
      // same loop applies it if instant is 60 ms.
      const Transition next = transitions_.front();
      transitions_.erase(transitions_.begin());
      Apply(next);
    } else if (debug_ready && *debug_ready <= instant) {
      Emit(debug_.TakeNext(), *debug_ready);
    } else {
      break;
    }
  }
  now_ = std::max(now_, instant);
}

void Box::PowerOff(SimTime at) {
  AdvanceTo(at);
  mode_ = BoxMode::Off;
  rate_ = 0;
  transitions_.clear();
  debug_.Stop();
  parser_.Reset();
  DropOutputAfter(at);
}

void Box::PowerOn(SimTime at) {
  AdvanceTo(at);
  Restart(at, BootTarget::FromFlash);
}

void Box::HandleFrame(const Frame& frame, SimTime at, std::uint32_t baud) {
  // Logged before the faults and the reaction, so ignored frames appear too and the mode is the
  // one the frame met.
  frame_log_.push_back({at, baud, mode_, frame});
  const FrameFault fault = faults_.Next(frame);
  if (fault.ignore) {
    return;
  }
  std::optional<Reaction> reaction;
  if (mode_ == BoxMode::Application) {
    reaction = ApplicationReaction(frame, at);
  } else if (mode_ == BoxMode::BootLoader) {
    reaction = BootLoaderReaction(frame);
  }
  if (!reaction) {
    return;
  }
  // Work queues up behind earlier work: with a 120 ms block erase, frames at 0 and 10 ms finish at
  // 120 and 240 ms. Only the reply waits; the reaction has already changed the flash.
  const SimTime done = std::max(at, busy_until_) + reaction->work;
  busy_until_ = done;
  const auto reply = fault.Apply(std::move(reaction->reply));
  const SimTime ready = done + config_.timing.reply_latency + fault.delay;
  Send(reply, ready);
  if (reaction->after_reply) {
    Transition later = *reaction->after_reply;
    // Read after Send, when tx_free_at_ is the end of the last reply byte. With no reply bytes,
    // ready decides unless older output is still leaving.
    later.at = std::max(ready, tx_free_at_);
    Schedule(later);
  }
}

// Only A5 after an armed 5A restarts the chip. Another register write in between disarms the pair,
// while frames of other kinds leave it armed. The transition's instant stays empty until
// HandleFrame fills it in.
std::optional<Box::Reaction> Box::RebootRegisterReaction(const Frame& frame) {
  constexpr std::size_t kRegisterWriteReply = 15;
  constexpr std::size_t kRebootSecondHalfReply = 5;  // the chip restarts while it answers
  Reaction reaction;
  if (frame.kind == FrameKind::RebootWriteA5) {
    reaction.reply = ShortCommandComplete(frame.HciCommand(), frame.HciParameters(), kRebootSecondHalfReply);
    if (reboot_armed_) {
      reaction.after_reply = Transition{Transition::Kind::Restart, {}, 0, BootTarget::FromFlash};
    }
    reboot_armed_ = false;
  } else {
    reaction.reply = ShortCommandComplete(frame.HciCommand(), frame.HciParameters(), kRegisterWriteReply);
    reboot_armed_ = frame.kind == FrameKind::RebootWrite5A;
  }
  return reaction;
}

void Box::Send(std::span<const std::uint8_t> bytes, SimTime ready_at) {
  for (const std::uint8_t byte : bytes) {
    Emit(byte, ready_at);
  }
}

void Box::Emit(std::uint8_t value, SimTime ready_at) {
  if (rate_ == 0) {
    return;
  }
  // Each byte starts when the line is free, so three bytes ready at 0 on an idle line end at one,
  // two and three byte times.
  const SimTime at = std::max(ready_at, tx_free_at_) + ByteTime(rate_);
  output_.push_back({at, value, rate_});
  tx_free_at_ = at;
}

void Box::Schedule(Transition transition) {
  // AdvanceTo looks only at the front, so the order must hold; upper_bound keeps transitions of
  // equal instant in the order they were scheduled.
  const auto position =
      std::upper_bound(transitions_.begin(), transitions_.end(), transition,
                       [](const Transition& a, const Transition& b) { return a.at < b.at; });
  transitions_.insert(position, transition);
}

void Box::Apply(const Transition& transition) {
  switch (transition.kind) {
    case Transition::Kind::SwitchRate:
      rate_ = transition.rate;
      parser_.Reset();
      break;
    case Transition::Kind::Restart:
      Restart(transition.at, transition.target);
      break;
    case Transition::Kind::BootDone:
      FinishBoot(transition.target);
      break;
  }
}

void Box::Restart(SimTime at, BootTarget target) {
  ++restarts_;
  mode_ = BoxMode::Booting;
  rate_ = 0;
  silent_ = false;
  reboot_armed_ = false;
  debug_.Stop();
  parser_.Reset();
  DropOutputAfter(at);
  // Cancels what the old run had pending, including an earlier BootDone, and so must come before
  // the new one is scheduled.
  transitions_.clear();
  Schedule({Transition::Kind::BootDone, at + config_.timing.boot_time, 0, target});
}

// Without a valid header in flash, even a normal start ends in the boot loader. A configured "/v"
// reply also decides app_version_, which becomes 0 if the text can't be decoded.
void Box::FinishBoot(BootTarget target) {
  const auto stored_reply = VersionReplyFromFlash(flash_.Contents());
  if (target == BootTarget::FromFlash && stored_reply) {
    mode_ = BoxMode::Application;
    app_reply_ =
        config_.version_reply.value_or(std::vector<std::uint8_t>(stored_reply->begin(), stored_reply->end()));
    // The firmware knows its own version; the simulation reads it back from its "/v" text.
    app_version_ = DecodeVersionReply(app_reply_).value_or(0);
  } else {
    mode_ = BoxMode::BootLoader;
    app_reply_.clear();
    app_version_ = 0;
  }
  rate_ = kStartRate;
  parser_.Reset();
  last_byte_at_.reset();
  last_handshake_at_.reset();
}

// Emit appends in rising time order, so trimming from the back is enough. A byte still on the wire
// at instant is lost, and the line counts as free from instant on.
void Box::DropOutputAfter(SimTime instant) {
  while (!output_.empty() && output_.back().at > instant) {
    output_.pop_back();
  }
  tx_free_at_ = output_.empty() ? instant : std::max(output_.back().at, instant);
}

}  // namespace tolvarine::sim
