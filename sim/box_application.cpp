// How the application firmware answers the frames it hears.

#include <algorithm>
#include <array>

#include "sim/box.h"
#include "sim/hci_reply.h"

namespace tolvarine::sim {

namespace {

constexpr std::size_t kLinkCheckReply = 8;
constexpr std::size_t kHandshakeReply = 8;
constexpr std::uint8_t kParameterReplyMark = 0xEE;

// "XS" 07, the sequence byte, EE, the id, then four bytes: the value (least significant first) or, for a set,
// the value byte and three zeros.
std::vector<std::uint8_t> ParameterReply(const Frame& frame, std::int32_t value) {
  // The unsigned copy keeps the bit pattern: 0x0102 goes out as 02 01 00 00, and -2 as FE FF FF
  // FF.
  const auto v = static_cast<std::uint32_t>(value);
  return {'X',
          'S',
          0x07,
          frame.Sequence(),
          kParameterReplyMark,
          frame.ParameterId(),
          static_cast<std::uint8_t>(v),
          static_cast<std::uint8_t>(v >> 8),
          static_cast<std::uint8_t>(v >> 16),
          static_cast<std::uint8_t>(v >> 24)};
}

}  // namespace

std::optional<Box::Reaction> Box::ApplicationReaction(const Frame& frame, SimTime at) {
  const bool reboot_frame = frame.kind == FrameKind::RebootWrite5A ||
                            frame.kind == FrameKind::RebootWriteA5 || frame.kind == FrameKind::RegisterWrite;
  if (silent_) {
    // A wedged application still lets the chip take the reboot pair, without a word.
    if (!reboot_frame) {
      return std::nullopt;
    }
    auto reaction = RebootRegisterReaction(frame);
    // Only the bytes go; after_reply stays, so an armed A5 still restarts the chip, and that
    // restart is what ends the silence.
    reaction->reply.clear();
    return reaction;
  }
  if (reboot_frame) {
    return RebootRegisterReaction(frame);
  }

  Reaction reaction;
  switch (frame.kind) {
    case FrameKind::GetVersion:
      reaction.reply = app_reply_;
      break;
    case FrameKind::DebugOn:
      // An empty reply is still a reaction: nothing is sent for this frame itself, and the debug
      // bytes begin after the usual latency.
      debug_.Start(at + config_.timing.reply_latency);
      break;
    case FrameKind::DebugOff:
      debug_.Stop();
      break;
    case FrameKind::GetParameter:
      reaction.reply = ParameterReply(frame, settings_.Answer(frame.ParameterId(), app_version_));
      break;
    case FrameKind::SetParameter:
      settings_.Write(frame.ParameterId(), frame.ParameterValue(), app_version_);
      // Echoes the value from the frame, not what settings_ holds after the write.
      reaction.reply = ParameterReply(frame, frame.ParameterValue());
      break;
    case FrameKind::LinkCheck:
      reaction.reply =
          ShortCommandComplete(frame.HciCommand(), std::array<std::uint8_t, 1>{0x00}, kLinkCheckReply);
      break;
    case FrameKind::BootHandshake: {
      const auto reply = ShortCommandComplete(frame.HciCommand(), frame.HciParameters(), kHandshakeReply);
      switch (config_.handshake) {
        case HandshakeBehaviour::EnterBootLoader:
          reaction.reply = reply;
          // Takes effect before the reply has left, so the very next frame goes to
          // BootLoaderReaction. This is no restart: the rate, the restart count and debug bytes
          // already queued stay as they are.
          mode_ = BoxMode::BootLoader;
          debug_.Stop();
          break;
        case HandshakeBehaviour::IgnoreUntilKick:
          return std::nullopt;
        case HandshakeBehaviour::ShortReplyUntilKick: {
          const bool quiet =
              !last_handshake_at_ || at - *last_handshake_at_ >= config_.timing.handshake_quiet_gap;
          // Updated even when no answer follows, so steady polling keeps the box quiet. With the
          // default 20 ms gap, handshakes at 0, 15, 30 and 50 ms are answered only at 0 and 50.
          last_handshake_at_ = at;
          if (!quiet) {
            return std::nullopt;
          }
          // The minimum keeps the end iterator inside the reply when the configured length is
          // larger; a length of 0 gives no bytes.
          reaction.reply.assign(reply.begin(),
                                reply.begin() + static_cast<std::ptrdiff_t>(
                                                    std::min(config_.handshake_short_reply, reply.size())));
          break;
        }
      }
      break;
    }
    case FrameKind::BootKick:
      // Restarts at once instead of through after_reply, which cuts off output still leaving. No
      // value is returned, so HandleFrame adds no work or reply to the restarting chip.
      Restart(at, BootTarget::BootLoader);
      return std::nullopt;
    default:
      return std::nullopt;
  }
  return reaction;
}

}  // namespace tolvarine::sim
