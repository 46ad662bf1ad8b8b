#include "sim/frame_faults.h"

namespace tolvarine::sim {

namespace {

constexpr std::uint8_t kStrayByte = 0x00;
constexpr std::uint8_t kExtraByte = 0x3F;

bool IsFlashFrame(FrameKind kind) {
  return kind == FrameKind::FlashErase || kind == FrameKind::FlashWriteBlock ||
         kind == FrameKind::FlashReadBlock;
}

bool IsParameterFrame(FrameKind kind) {
  return kind == FrameKind::GetParameter || kind == FrameKind::SetParameter;
}

}  // namespace

bool FrameMatch::Fits(const Frame& frame) const {
  if (kind && *kind != frame.kind) {
    return false;
  }
  if (parameter_id && !(IsParameterFrame(frame.kind) && frame.ParameterId() == *parameter_id)) {
    return false;
  }
  if (address && !(IsFlashFrame(frame.kind) && frame.FlashAddress() == *address)) {
    return false;
  }
  return true;
}

std::vector<std::uint8_t> FrameFault::Apply(std::vector<std::uint8_t> reply) const {
  if (replace_reply) {
    reply = *replace_reply;
  }
  if (garble) {
    for (auto& byte : reply) {
      byte = static_cast<std::uint8_t>(~byte);
    }
  }
  if (cut_reply_to && *cut_reply_to < reply.size()) {
    reply.resize(*cut_reply_to);
  }
  reply.insert(reply.end(), extra_bytes, kExtraByte);
  reply.insert(reply.begin(), stray_leading_bytes, kStrayByte);
  return reply;
}

FrameFault FaultPlayer::Next(const Frame& frame) {
  ++frames_;
  if (script_.stop_answering_after_frame && frames_ > *script_.stop_answering_after_frame) {
    return FrameFault{.ignore = true};
  }
  seen_.resize(script_.rules.size(), 0);
  std::optional<FrameFault> chosen;
  for (std::size_t i = 0; i < script_.rules.size(); ++i) {
    const FrameMatch& match = script_.rules[i].match;
    if (!match.Fits(frame)) {
      continue;
    }
    const std::size_t number = ++seen_[i];
    const bool in_range = number >= match.first && (match.count == 0 || number < match.first + match.count);
    if (in_range && !chosen) {
      chosen = script_.rules[i].fault;
    }
  }
  return chosen.value_or(FrameFault{});
}

}  // namespace tolvarine::sim
