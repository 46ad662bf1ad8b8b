#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tolvarine {

// Every frame the program sends to the box. Codes 1 to 19 are the boot loader's frames (HCI vendor command
// 0xFCE0), 21 to 25 the application firmware's. The code never travels on the link; the reply reader's
// patience depends on it. Codes 6, 8, 16, 19, 20 and anything outside 1 to 25 name no frame.
enum class DeviceCommand : int {
  LinkCheck = 1,
  BootHandshake = 2,
  SyncBurst = 3,
  SyncTail = 4,
  BootKick = 5,
  SetBaud1M = 7,
  RebootWrite5A = 9,
  RebootWriteA5 = 10,
  FlashStatusRead = 11,
  FlashStatusClear = 12,
  FlashErase = 13,
  FlashWriteBlock = 14,
  WriteBtInfo = 15,
  FlashCrc = 17,
  FlashReadBlock = 18,
  DebugOff = 21,
  GetVersion = 22,
  GetParameter = 23,
  SetParameter = 24,
  DebugOn = 25,
};

inline constexpr std::size_t kFlashPayloadSize = 4096;
// The block-write frames: 12 header bytes and a 4096-byte payload.
inline constexpr std::size_t kMaxFrameLength = 4108;

inline constexpr std::uint8_t kEraseBlock64K = 0xD8;
inline constexpr std::uint8_t kEraseSector4K = 0x20;

// What the frames that carry values are built from.
struct FrameArgs {
  std::uint8_t sequence = 0;      // GetParameter, SetParameter: low byte of ParameterSequence
  std::uint8_t parameter_id = 0;  // GetParameter, SetParameter
  std::uint8_t value = 0;         // SetParameter
  std::uint8_t erase_opcode = 0;  // FlashErase
  std::uint32_t address = 0;      // FlashErase, FlashWriteBlock, FlashReadBlock
  // FlashWriteBlock and WriteBtInfo: the 4096 bytes to program; a shorter payload is padded with 0xFF, the
  // value erased flash holds, so programming it changes nothing there.
  std::span<const std::uint8_t> payload;
};

using FrameBuffer = std::array<std::uint8_t, kMaxFrameLength>;

// Builds the frame for `code` into `out` and returns its length, 0 for a code that names no frame.
std::size_t BuildFrame(DeviceCommand code, const FrameArgs& args, FrameBuffer& out);

// How many reply bytes the program asks for after sending `code`; 0 when it reads none.
int ExpectedReplyLength(DeviceCommand code);

}  // namespace tolvarine
