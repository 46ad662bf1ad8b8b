// How the chip's boot loader answers the frames it hears: every reply is an HCI Command Complete event of
// exactly the length the program waits for, so it never idles on a reply that is complete.

#include <algorithm>
#include <array>

#include "sim/box.h"
#include "sim/hci_reply.h"

namespace tolvarine::sim {

namespace {

constexpr std::size_t kLinkCheckReply = 8;
constexpr std::size_t kHandshakeReply = 8;
constexpr std::size_t kSetBaudReply = 50;
constexpr std::size_t kStatusReply = 13;
constexpr std::size_t kEraseReply = 16;
constexpr std::size_t kWriteReply = 15;
constexpr std::size_t kCrcReply = 11;
constexpr std::size_t kUnknownReply = 8;

constexpr std::uint8_t kOk = 0x00;
constexpr std::uint8_t kUnknownCommand = 0x01;
constexpr std::uint8_t kInvalidParameters = 0x12;
// The usual SPI NOR erase opcodes: D8 for a 64 KiB block, 20 for a 4 KiB sector.
constexpr std::uint8_t kEraseBlockOpcode = 0xD8;
constexpr std::uint8_t kEraseSectorOpcode = 0x20;

// Least significant byte first: 0x00012000 is appended as 00 20 01 00.
void AppendWord(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
}

// Work that scales with the bytes it covers, in whole sectors.
SimTime PerSector(SimTime per_sector, std::size_t bytes) {
  // Rounds up, so with 4096-byte sectors 1 byte costs one sector, 4097 bytes cost two, and 0 bytes
  // cost nothing.
  const auto sectors = static_cast<SimTime::rep>((bytes + NorFlash::kSectorSize - 1) / NorFlash::kSectorSize);
  return per_sector * sectors;
}

}  // namespace

// Flash and register changes happen as soon as the frame is handled; reaction.work only delays the
// reply. An empty optional means silence, while a refused command still gets a reply carrying an
// error status.
std::optional<Box::Reaction> Box::BootLoaderReaction(const Frame& frame) {
  const std::uint8_t command = frame.HciCommand();
  const auto parameters = frame.HciParameters();
  const BoxTiming& timing = config_.timing;
  Reaction reaction;
  std::vector<std::uint8_t> payload;
  switch (frame.kind) {
    case FrameKind::LinkCheck:
      reaction.reply = ShortCommandComplete(command, std::array<std::uint8_t, 1>{kOk}, kLinkCheckReply);
      break;
    case FrameKind::BootHandshake:
      reaction.reply = ShortCommandComplete(command, parameters, kHandshakeReply);
      break;
    case FrameKind::SetBaud: {
      // The reply leaves at the old rate; the UART switches once it is out.
      const std::uint32_t rate = frame.HciWord(0);
      // Rate 0 is refused because rate_ uses 0 for a UART that is off: after such a switch the box
      // would drop every byte until a restart.
      payload.push_back(rate == 0 ? kInvalidParameters : kOk);
      payload.insert(payload.end(), parameters.begin(), parameters.end());
      reaction.reply = ShortCommandComplete(command, payload, kSetBaudReply);
      if (rate != 0) {
        reaction.after_reply = Transition{Transition::Kind::SwitchRate, {}, rate, BootTarget::BootLoader};
      }
      break;
    }
    case FrameKind::RebootWrite5A:
    case FrameKind::RebootWriteA5:
    case FrameKind::RegisterWrite:
      return RebootRegisterReaction(frame);
    case FrameKind::FlashStatusRead:
      // The register value comes last, after the status and the first parameter, which reads as 0
      // when the frame carries none.
      payload = {kOk, parameters.empty() ? std::uint8_t{0} : parameters[0], status_register_};
      reaction.reply = LongCommandComplete(command, payload, kStatusReply);
      break;
    case FrameKind::FlashStatusClear:
      // Stores whatever the second parameter says, so the register is cleared only if that byte is
      // 0. A shorter frame leaves it unchanged and is still answered with kOk.
      if (parameters.size() >= 2) {
        status_register_ = parameters[1];
      }
      payload.push_back(kOk);
      payload.insert(payload.end(), parameters.begin(), parameters.end());
      reaction.reply = LongCommandComplete(command, payload, kStatusReply);
      break;
    case FrameKind::FlashErase: {
      const std::uint8_t opcode = parameters.empty() ? 0 : parameters[0];
      const std::uint32_t address = frame.FlashAddress();
      std::uint8_t status = kOk;
      if (opcode == kEraseBlockOpcode) {
        flash_.EraseBlock(address);
        reaction.work = timing.block_erase;
      } else if (opcode == kEraseSectorOpcode) {
        flash_.EraseSector(address);
        reaction.work = timing.sector_erase;
      } else {
        // An unknown opcode, or the 0 taken for a frame without parameters, leaves the flash alone
        // and costs no work time. The reply still repeats the opcode and address.
        status = kInvalidParameters;
      }
      payload = {status, opcode};
      AppendWord(payload, address);
      reaction.reply = LongCommandComplete(command, payload, kEraseReply);
      break;
    }
    case FrameKind::FlashWriteBlock: {
      const std::uint32_t address = frame.FlashAddress();
      // The first four parameter bytes are the address and the rest is data. A frame with no more
      // than those programs an empty span, takes no work time and still reports kOk.
      const auto data = parameters.size() > 4 ? parameters.subspan(4) : std::span<const std::uint8_t>{};
      flash_.Program(address, data);
      reaction.work = PerSector(timing.block_write, data.size());
      payload.push_back(kOk);
      AppendWord(payload, address);
      reaction.reply = LongCommandComplete(command, payload, kWriteReply);
      break;
    }
    case FrameKind::FlashReadBlock: {
      const std::uint32_t address = frame.FlashAddress();
      const auto data = flash_.Read(address, NorFlash::kSectorSize);
      payload.push_back(kOk);
      AppendWord(payload, address);
      payload.insert(payload.end(), data.begin(), data.end());
      reaction.work = timing.block_read;
      // Status and address make 5 bytes before the data. The length comes from the config instead
      // of a constant, so a scenario can ask for a reply of another size; the default 4111 is 10 +
      // 5 + 4096.
      reaction.reply = LongCommandComplete(command, payload, config_.read_block_reply_length);
      break;
    }
    case FrameKind::FlashCrc: {
      const std::uint32_t first = frame.HciWord(0);
      const std::uint32_t last = frame.HciWord(4);
      // Unlike the flash replies above, this payload carries no status byte, only the four
      // checksum bytes.
      AppendWord(payload, flash_.Checksum(first, last));
      // last is inclusive: 0 to 0xFFF is 4096 bytes, one sector, 2 ms by default, and 0 to 0x1000
      // takes two. The difference is widened before adding 1, so where size_t has 64 bits the full
      // 32-bit range does not wrap to 0; the minimum then caps it at the flash size. A reversed
      // range is charged no time, as its unsigned difference would be huge.
      reaction.work = last >= first
                          ? PerSector(timing.crc_per_sector,
                                      std::min<std::size_t>(std::size_t{last - first} + 1, NorFlash::kSize))
                          : SimTime{0};
      reaction.reply = ShortCommandComplete(command, payload, kCrcReply);
      break;
    }
    case FrameKind::OtherHci:
      // A command the boot loader doesn't know is answered with an error, so the host can tell a
      // refusal from a dead line.
      reaction.reply =
          ShortCommandComplete(command, std::array<std::uint8_t, 1>{kUnknownCommand}, kUnknownReply);
      break;
    default:
      return std::nullopt;  // the kick and the application's frames mean nothing here
  }
  return reaction;
}

}  // namespace tolvarine::sim
