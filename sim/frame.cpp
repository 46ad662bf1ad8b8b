#include "sim/frame.h"

namespace tolvarine::sim {

std::string_view FrameKindName(FrameKind kind) {
  switch (kind) {
    case FrameKind::LinkCheck:
      return "LinkCheck";
    case FrameKind::BootHandshake:
      return "BootHandshake";
    case FrameKind::BootKick:
      return "BootKick";
    case FrameKind::SetBaud:
      return "SetBaud";
    case FrameKind::RebootWrite5A:
      return "RebootWrite5A";
    case FrameKind::RebootWriteA5:
      return "RebootWriteA5";
    case FrameKind::RegisterWrite:
      return "RegisterWrite";
    case FrameKind::FlashStatusRead:
      return "FlashStatusRead";
    case FrameKind::FlashStatusClear:
      return "FlashStatusClear";
    case FrameKind::FlashErase:
      return "FlashErase";
    case FrameKind::FlashWriteBlock:
      return "FlashWriteBlock";
    case FrameKind::FlashCrc:
      return "FlashCrc";
    case FrameKind::FlashReadBlock:
      return "FlashReadBlock";
    case FrameKind::OtherHci:
      return "OtherHci";
    case FrameKind::GetVersion:
      return "GetVersion";
    case FrameKind::DebugOn:
      return "DebugOn";
    case FrameKind::DebugOff:
      return "DebugOff";
    case FrameKind::GetParameter:
      return "GetParameter";
    case FrameKind::SetParameter:
      return "SetParameter";
    case FrameKind::OtherApplication:
      return "OtherApplication";
  }
  return "?";
}

std::uint8_t Frame::HciCommand() const {
  const std::size_t at = IsLongHci() ? 7 : 4;
  return bytes.size() > at ? bytes[at] : 0;
}

std::span<const std::uint8_t> Frame::HciParameters() const {
  const std::size_t at = IsLongHci() ? 8 : 5;
  if (bytes.size() <= at) {
    return {};
  }
  return std::span<const std::uint8_t>(bytes).subspan(at);
}

std::uint32_t Frame::HciWord(std::size_t offset) const {
  const auto parameters = HciParameters();
  if (parameters.size() < offset + 4) {
    return 0;
  }
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value |= static_cast<std::uint32_t>(parameters[offset + i]) << (8 * i);
  }
  return value;
}

std::uint32_t Frame::FlashAddress() const {
  return HciWord(kind == FrameKind::FlashErase ? 1 : 0);
}

}  // namespace tolvarine::sim
