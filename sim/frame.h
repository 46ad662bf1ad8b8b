#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tolvarine::sim {

// What the box makes of a frame it received. The boot loader's frames use the HCI UART command framing
// (01 E0 FC ...); the application's are "/v", "/d", "/q" and the two "XS" parameter frames.
enum class FrameKind : std::uint8_t {
  LinkCheck,         // 01 E0 FC 01 00
  BootHandshake,     // 01 E0 FC 02 AA 55 (also what the sync bursts send)
  BootKick,          // 01 E0 FC 05 FE ...
  SetBaud,           // short command 0F: the rate, then one more byte
  RebootWrite5A,     // register write 0x005A0001 to 0x00F48000
  RebootWriteA5,     // register write 0x00A50001 to 0x00F48000
  RegisterWrite,     // any other short command 01
  FlashStatusRead,   // long command 0C
  FlashStatusClear,  // long command 0D
  FlashErase,        // long command 0F: opcode, address
  FlashWriteBlock,   // long command 07: address, data
  FlashCrc,          // short command 10: first and last address
  FlashReadBlock,    // long command 09: address
  OtherHci,
  GetVersion,    // "/v"
  DebugOn,       // "/d"
  DebugOff,      // "/q"
  GetParameter,  // 58 53 03 ss 03 pp 00
  SetParameter,  // 58 53 07 ss 83 pp vv 00 00 00
  OtherApplication,
};

std::string_view FrameKindName(FrameKind kind);

struct Frame {
  FrameKind kind = FrameKind::OtherHci;
  std::vector<std::uint8_t> bytes;

  [[nodiscard]] bool IsHci() const { return !bytes.empty() && bytes[0] == 0x01; }
  [[nodiscard]] bool IsLongHci() const { return IsHci() && bytes.size() >= 8 && bytes[3] == 0xFF; }
  // The command byte and what follows it, in either HCI form.
  [[nodiscard]] std::uint8_t HciCommand() const;
  [[nodiscard]] std::span<const std::uint8_t> HciParameters() const;
  // The little-endian 32-bit number at the given offset of the parameters (0 where the frame is too short).
  [[nodiscard]] std::uint32_t HciWord(std::size_t offset) const;
  // The flash address the frame names, for the flash frames (the erase opcode comes before it).
  [[nodiscard]] std::uint32_t FlashAddress() const;

  // The "XS" frames: sequence byte, parameter id, value byte.
  [[nodiscard]] std::uint8_t Sequence() const { return bytes.size() > 3 ? bytes[3] : 0; }
  [[nodiscard]] std::uint8_t ParameterId() const { return bytes.size() > 5 ? bytes[5] : 0; }
  [[nodiscard]] std::uint8_t ParameterValue() const { return bytes.size() > 6 ? bytes[6] : 0; }
};

}  // namespace tolvarine::sim
