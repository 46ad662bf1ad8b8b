#include "sim/frame_parser.h"

#include <cstddef>

namespace tolvarine::sim {

namespace {

constexpr std::uint8_t kHciCommandPacket = 0x01;
constexpr std::uint8_t kLongForm = 0xFF;
constexpr std::uint8_t kLongFormMarker = 0xF4;

// What the bytes so far can be: the start of a frame (needs more), a whole frame of `length` bytes, or noise.
struct Classification {
  enum class Verdict { NeedMore, Complete, Invalid } verdict = Verdict::NeedMore;
  std::size_t length = 0;
};

constexpr Classification NeedMore() {
  return {Classification::Verdict::NeedMore};
}
constexpr Classification Invalid() {
  return {Classification::Verdict::Invalid};
}

Classification CompleteAt(std::size_t have, std::size_t length) {
  return have < length ? NeedMore() : Classification{Classification::Verdict::Complete, length};
}

Classification ClassifyHci(const std::vector<std::uint8_t>& b) {
  if (b.size() >= 2 && b[1] != 0xE0) {
    return Invalid();
  }
  if (b.size() >= 3 && b[2] != 0xFC) {
    return Invalid();
  }
  if (b.size() < 4) {
    return NeedMore();
  }
  if (b[3] != kLongForm) {
    return CompleteAt(b.size(), 4 + std::size_t{b[3]});
  }
  if (b.size() >= 5 && b[4] != kLongFormMarker) {
    return Invalid();
  }
  if (b.size() < 7) {
    return NeedMore();
  }
  return CompleteAt(b.size(), 7 + (std::size_t{b[5]} | (std::size_t{b[6]} << 8)));
}

Classification ClassifyParameterFrame(const std::vector<std::uint8_t>& b) {
  if (b.size() >= 2 && b[1] != 'S') {
    return Invalid();
  }
  if (b.size() < 3) {
    return NeedMore();
  }
  switch (b[2]) {
    case 0x03:
      return CompleteAt(b.size(), 7);
    case 0x07:
      return CompleteAt(b.size(), 10);
    default:
      return Invalid();
  }
}

Classification Classify(const std::vector<std::uint8_t>& b) {
  switch (b.front()) {
    case kHciCommandPacket:
      return ClassifyHci(b);
    case '/':
      return CompleteAt(b.size(), 2);
    case 'X':
      return ClassifyParameterFrame(b);
    default:
      return Invalid();
  }
}

FrameKind HciKind(const Frame& frame) {
  const std::uint8_t command = frame.HciCommand();
  if (frame.IsLongHci()) {
    switch (command) {
      case 0x0C:
        return FrameKind::FlashStatusRead;
      case 0x0D:
        return FrameKind::FlashStatusClear;
      case 0x0F:
        return FrameKind::FlashErase;
      case 0x07:
        return FrameKind::FlashWriteBlock;
      case 0x09:
        return FrameKind::FlashReadBlock;
      default:
        return FrameKind::OtherHci;
    }
  }
  if (frame.bytes.size() < 5) {
    return FrameKind::OtherHci;
  }
  constexpr std::uint32_t kRebootRegister = 0x00F48000;
  switch (command) {
    case 0x00:
      return FrameKind::LinkCheck;
    case 0xAA:
      return FrameKind::BootHandshake;
    case 0xFE:
      return FrameKind::BootKick;
    case 0x0F:
      return FrameKind::SetBaud;
    case 0x10:
      return FrameKind::FlashCrc;
    case 0x01:
      if (frame.HciWord(0) == kRebootRegister && frame.HciWord(4) == 0x005A0001) {
        return FrameKind::RebootWrite5A;
      }
      if (frame.HciWord(0) == kRebootRegister && frame.HciWord(4) == 0x00A50001) {
        return FrameKind::RebootWriteA5;
      }
      return FrameKind::RegisterWrite;
    default:
      return FrameKind::OtherHci;
  }
}

FrameKind KindOf(const Frame& frame) {
  const auto& b = frame.bytes;
  switch (b.front()) {
    case kHciCommandPacket:
      return HciKind(frame);
    case '/':
      switch (b[1]) {
        case 'v':
          return FrameKind::GetVersion;
        case 'd':
          return FrameKind::DebugOn;
        case 'q':
          return FrameKind::DebugOff;
        default:
          return FrameKind::OtherApplication;
      }
    default:
      return b[2] == 0x03 ? FrameKind::GetParameter : FrameKind::SetParameter;
  }
}

}  // namespace

std::optional<Frame> FrameParser::Feed(std::uint8_t byte) {
  pending_.push_back(byte);
  while (!pending_.empty()) {
    const Classification c = Classify(pending_);
    switch (c.verdict) {
      case Classification::Verdict::NeedMore:
        return std::nullopt;
      case Classification::Verdict::Invalid:
        pending_.erase(pending_.begin());
        ++discarded_;
        break;
      case Classification::Verdict::Complete: {
        Frame frame;
        const auto end = pending_.begin() + static_cast<std::ptrdiff_t>(c.length);
        frame.bytes.assign(pending_.begin(), end);
        pending_.erase(pending_.begin(), end);
        frame.kind = KindOf(frame);
        return frame;
      }
    }
  }
  return std::nullopt;
}

}  // namespace tolvarine::sim
