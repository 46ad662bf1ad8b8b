#include "link/device_command.h"

#include <algorithm>
#include <initializer_list>

#include "link/flash_layout.h"

namespace tolvarine {
namespace {

class FrameWriter {
 public:
  explicit FrameWriter(FrameBuffer& out) : out_(out) {}

  FrameWriter& Bytes(std::initializer_list<std::uint8_t> bytes) {
    for (std::uint8_t byte : bytes) {
      out_[length_++] = byte;
    }
    return *this;
  }
  FrameWriter& Le32(std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
      out_[length_++] = static_cast<std::uint8_t>(value >> shift);
    }
    return *this;
  }
  FrameWriter& Payload(std::span<const std::uint8_t> payload) {
    const std::size_t copied = std::min(payload.size(), kFlashPayloadSize);
    std::copy_n(payload.begin(), copied, out_.begin() + static_cast<std::ptrdiff_t>(length_));
    std::fill_n(out_.begin() + static_cast<std::ptrdiff_t>(length_ + copied), kFlashPayloadSize - copied,
                0xFF);
    length_ += kFlashPayloadSize;
    return *this;
  }
  [[nodiscard]] std::size_t Length() const { return length_; }

 private:
  FrameBuffer& out_;
  std::size_t length_ = 0;
};

// HCI command packet, vendor opcode 0xFCE0 (little-endian), as every boot-loader frame starts.
constexpr std::initializer_list<std::uint8_t> kBootHeader = {0x01, 0xE0, 0xFC};
// The long form: 0xFF in the length position, then 0xF4 and a 16-bit length.
constexpr std::initializer_list<std::uint8_t> kLongForm = {0x01, 0xE0, 0xFC, 0xFF, 0xF4};

}  // namespace

std::size_t BuildFrame(DeviceCommand code, const FrameArgs& args, FrameBuffer& out) {
  FrameWriter frame(out);
  switch (code) {
    case DeviceCommand::LinkCheck:
      frame.Bytes(kBootHeader).Bytes({0x01, 0x00});
      break;
    case DeviceCommand::BootHandshake:
    case DeviceCommand::SyncBurst:
    case DeviceCommand::SyncTail:
      frame.Bytes(kBootHeader).Bytes({0x02, 0xAA, 0x55});
      break;
    case DeviceCommand::BootKick:
      frame.Bytes(kBootHeader).Bytes({0x05, 0xFE, 0x95, 0x27, 0x95, 0x27});
      break;
    case DeviceCommand::SetBaud1M:
      frame.Bytes(kBootHeader).Bytes({0x06, 0x0F}).Le32(1'000'000).Bytes({0x0F});
      break;
    case DeviceCommand::RebootWrite5A:
      frame.Bytes(kBootHeader).Bytes({0x09, 0x01}).Le32(0x00F48000).Le32(0x005A0001);
      break;
    case DeviceCommand::RebootWriteA5:
      frame.Bytes(kBootHeader).Bytes({0x09, 0x01}).Le32(0x00F48000).Le32(0x00A50001);
      break;
    case DeviceCommand::FlashStatusRead:
      frame.Bytes(kLongForm).Bytes({0x02, 0x00, 0x0C, 0x05});
      break;
    case DeviceCommand::FlashStatusClear:
      frame.Bytes(kLongForm).Bytes({0x03, 0x00, 0x0D, 0x01, 0x00});
      break;
    case DeviceCommand::FlashErase:
      frame.Bytes(kLongForm).Bytes({0x06, 0x00, 0x0F, args.erase_opcode}).Le32(args.address);
      break;
    case DeviceCommand::FlashWriteBlock:
      frame.Bytes(kLongForm).Bytes({0x05, 0x10, 0x07}).Le32(args.address).Payload(args.payload);
      break;
    case DeviceCommand::WriteBtInfo:
      frame.Bytes(kLongForm).Bytes({0x05, 0x10, 0x07}).Le32(kBtInfoAddress).Payload(args.payload);
      break;
    case DeviceCommand::FlashCrc:
      frame.Bytes(kBootHeader).Bytes({0x09, 0x10}).Le32(0x00000000).Le32(kCrcRangeEnd);
      break;
    case DeviceCommand::FlashReadBlock:
      frame.Bytes(kLongForm).Bytes({0x05, 0x00, 0x09}).Le32(args.address);
      break;
    case DeviceCommand::DebugOff:
      frame.Bytes({'/', 'q'});
      break;
    case DeviceCommand::GetVersion:
      frame.Bytes({'/', 'v'});
      break;
    case DeviceCommand::GetParameter:
      frame.Bytes({'X', 'S', 0x03, args.sequence, 0x03, args.parameter_id, 0x00});
      break;
    case DeviceCommand::SetParameter:
      frame.Bytes({'X', 'S', 0x07, args.sequence, 0x83, args.parameter_id, args.value, 0x00, 0x00, 0x00});
      break;
    case DeviceCommand::DebugOn:
      frame.Bytes({'/', 'd'});
      break;
  }
  return frame.Length();
}

int ExpectedReplyLength(DeviceCommand code) {
  switch (code) {
    case DeviceCommand::LinkCheck:
    case DeviceCommand::BootHandshake:
      return 8;
    case DeviceCommand::SetBaud1M:
      return 50;
    case DeviceCommand::RebootWrite5A:
      return 15;
    case DeviceCommand::RebootWriteA5:
      return 5;
    case DeviceCommand::FlashStatusRead:
    case DeviceCommand::FlashStatusClear:
      return 13;
    case DeviceCommand::FlashErase:
      return 16;
    case DeviceCommand::FlashWriteBlock:
    case DeviceCommand::WriteBtInfo:
      return 15;
    case DeviceCommand::FlashCrc:
      return 11;
    case DeviceCommand::FlashReadBlock:
      return 4110;
    case DeviceCommand::GetVersion:
      return 33;
    case DeviceCommand::GetParameter:
    case DeviceCommand::SetParameter:
      return 10;
    case DeviceCommand::SyncBurst:
    case DeviceCommand::SyncTail:
    case DeviceCommand::BootKick:
    case DeviceCommand::DebugOff:
    case DeviceCommand::DebugOn:
      return 0;
  }
  return 0;
}

}  // namespace tolvarine
