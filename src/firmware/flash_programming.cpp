#include "firmware/flash_programming.h"

#include <chrono>

#include "firmware/bt_info_record.h"
#include "firmware/firmware_image.h"
#include "firmware/update_stop.h"
#include "link/boot_loader.h"
#include "link/device_session.h"
#include "link/link_lines.h"

namespace tolvarine {
namespace {

using Exchange = CommandChannel::Exchange;

constexpr std::chrono::milliseconds kBootPause{100};
constexpr std::size_t kHandshakeReply = 8;

constexpr int kBlockErases = 16;
constexpr int kSectorErases = 14;
// The programming's steps as a progress bar counts them: each erase frame, each block written (the Bluetooth
// record with the first block), and the checksum reading.
constexpr int kEraseSteps = kBlockErases + kSectorErases;
constexpr int kProgrammingSteps = kEraseSteps + kProgramBlockCount + 1;

void ReportProgrammingStep(DeviceSession& session, int done) {
  if (session.programming_progress) {
    session.programming_progress(done, kProgrammingSteps);
  }
}

enum class Handshake { Answered, OneByte, Unanswered, WriteFailure };

// The boot loader's handshake has its own reply rule: a full reply lets the host go on, a single byte means
// the boot loader wants the sync bursts first, anything else is tried once more.
Handshake SendHandshake(DeviceSession& session) {
  constexpr auto kFullOrOneByte = [](std::size_t received) {
    return received >= kHandshakeReply || received == 1;
  };
  switch (session.channel.ExchangeFrame(DeviceCommand::BootHandshake, {}, kFullOrOneByte)) {
    case Exchange::WriteFailure:
      return Handshake::WriteFailure;
    case Exchange::NoReply:
      return Handshake::Unanswered;
    case Exchange::Accepted:
      break;
  }
  return session.channel.LastReplyLength() == 1 ? Handshake::OneByte : Handshake::Answered;
}

bool ReachBootLoader(DeviceSession& session) {
  if (session.channel.ExchangeFrame(DeviceCommand::LinkCheck) == Exchange::Accepted) {
    return true;
  }
  RebootDevice(session);
  session.link.ConfigurePort(SerialLink::kApplicationBaudRate);
  session.EnsurePortOpen();
  if (session.channel.ExchangeFrame(DeviceCommand::LinkCheck) == Exchange::Accepted) {
    return true;
  }
  session.log.Print(" Fail to enter boot mode");
  session.link.RecordFailure(LinkStatus::NoBootLoader);
  return false;
}

bool Synchronise(DeviceSession& session) {
  SendWithRetry(session, DeviceCommand::SyncBurst);
  session.EnsurePortOpen();
  if (!session.channel.SendCommand(DeviceCommand::BootKick).written) {
    session.log.Line(link_lines::kWriteError);
  }
  SendWithRetry(session, DeviceCommand::SyncTail);
  session.EnsurePortOpen();
  if (SendHandshake(session) == Handshake::Answered) {
    return true;
  }
  session.link.RecordFailure(LinkStatus::NoSync);
  return false;
}

bool SwitchToBootLoaderRate(DeviceSession& session) {
  session.clock.Sleep(kBootPause);
  session.EnsurePortOpen();
  if (session.channel.ExchangeFrame(DeviceCommand::SetBaud1M) != Exchange::Accepted) {
    session.EnsurePortOpen();
    if (session.channel.ExchangeFrame(DeviceCommand::SetBaud1M) != Exchange::Accepted) {
      session.link.RecordFailure(LinkStatus::NoBaudSwitch);
      return false;
    }
  }
  if (!session.link.ConfigurePort(SerialLink::kBootLoaderBaudRate)) {
    session.link.RecordFailure(LinkStatus::RateNotSet);
    return false;
  }
  session.clock.Sleep(kBootPause);
  return true;
}

bool Fail(DeviceSession& session, LinkStatus status) {
  session.link.RecordFailure(status);
  return false;
}

bool Erase(DeviceSession& session, StopCheck& stop) {
  session.log.Print(" Erase flash ..........");
  ReportProgrammingStep(session, 0);
  for (int i = 0; i < kBlockErases + kSectorErases; ++i) {
    // The 64 KiB blocks cover the whole first megabyte; the sectors from 0xF0000 up to the Bluetooth record
    // are erased once more on their own.
    const FrameArgs erase =
        i < kBlockErases
            ? FrameArgs{.erase_opcode = kEraseBlock64K, .address = static_cast<std::uint32_t>(i) * 0x10000U}
            : FrameArgs{.erase_opcode = kEraseSector4K,
                        .address = 0xF0000U + static_cast<std::uint32_t>(i - kBlockErases) * 0x1000U};
    if (stop.ShouldStop()) {
      return false;
    }
    if (i == 0) {
      // Once the frame is out, the box may act on it.
      stop.FirmwareErased();
    }
    if (!SendWithRetry(session, DeviceCommand::FlashErase, erase)) {
      session.log.Print(" Fail to erase flash block: %d", i);
      return Fail(session, LinkStatus::EraseFailed);
    }
    ReportProgrammingStep(session, i + 1);
  }
  session.log.Print(" Done");
  return true;
}

Exchange WriteBlock(DeviceSession& session, const FirmwareImage& image, int block) {
  session.EnsurePortOpen();
  return session.channel.ExchangeFrame(
      DeviceCommand::FlashWriteBlock,
      {.address = static_cast<std::uint32_t>(block) * kImageBlockSize, .payload = image.Block(block)});
}

void ReportBlocksWritten(DeviceSession& session, int blocks) {
  if (session.progress) {
    session.progress(blocks, kProgramBlockCount);
  }
  ReportProgrammingStep(session, kEraseSteps + blocks);
}

bool WriteFlash(DeviceSession& session, const FirmwareImage& image, StopCheck& stop) {
  session.log.Print(" Write flash ..........");
  ReportBlocksWritten(session, 0);
  for (int block = 1; block < kProgramBlockCount; ++block) {
    if (stop.ShouldStop()) {
      return false;
    }
    if (WriteBlock(session, image, block) != Exchange::Accepted) {
      session.log.Print(" Fail to write flash add:%x", block);
      return Fail(session, LinkStatus::BlockWriteFailed);
    }
    ReportBlocksWritten(session, block);
  }

  if (stop.ShouldStop()) {
    return false;
  }
  session.EnsurePortOpen();
  // Built from bt_address now, as it stands when the frame goes out.
  const BtInfoRecordBytes record = BuildBtInfoRecord(session.bt_address);
  if (session.channel.ExchangeFrame(DeviceCommand::WriteBtInfo, {.payload = record}) != Exchange::Accepted) {
    session.log.Print(" Fail to write BlueTooth info");
    return Fail(session, LinkStatus::BtInfoWriteFailed);
  }

  // Block 0 starts the firmware: written last, a box cut off before this point has no application to start
  // and stays in its boot loader, where the next update can reach it.
  if (WriteBlock(session, image, 0) != Exchange::Accepted) {
    // Deliberate: the "\n" inside the line and the missing colon of the other blocks' line are kept.
    session.log.Print(" Fail to write flash add %x\n", 0);
    return Fail(session, LinkStatus::FirstBlockWriteFailed);
  }
  ReportBlocksWritten(session, kProgramBlockCount);
  session.log.Print(" Done");
  return true;
}

struct ChecksumReading {
  bool answered = false;
  bool matches = false;
};

// The checksum sits in bytes 7 to 10 of the reply. A reply too short to hold them is a mismatch: the reply
// buffer is never cleared, and bytes left from an earlier reply must not pass for the checksum.
ChecksumReading ReadChecksum(DeviceSession& session, const FirmwareImage& image) {
  constexpr std::size_t kChecksumOffset = 7;
  constexpr std::size_t kChecksumReply = 11;
  if (session.channel.ExchangeFrame(DeviceCommand::FlashCrc) != Exchange::Accepted) {
    session.log.Print(" Fail to verify flash");
    session.link.RecordFailure(LinkStatus::VerifyFailed);
    return {};
  }
  const std::span<const std::uint8_t> reply = session.channel.LastReply();
  bool matches = reply.size() >= kChecksumReply;
  for (std::size_t i = 0; i < 4; ++i) {
    matches = matches && reply[kChecksumOffset + i] == static_cast<std::uint8_t>(image.image_crc >> (8 * i));
  }
  return {.answered = true, .matches = matches};
}

void LogChecksums(DeviceSession& session, const FirmwareImage& image) {
  // A reply cut short shows what earlier replies left in these places, as the log always has.
  const auto& reply = session.channel.ReplyBufferWithLeftovers();
  const auto crc_byte = [&](int i) { return static_cast<unsigned>((image.image_crc >> (8 * i)) & 0xFFU); };
  session.log.Print(" Exp: %02x %02x %02x %02x", crc_byte(0), crc_byte(1), crc_byte(2), crc_byte(3));
  session.log.Print(" Got: %02x %02x %02x %02x", reply[7], reply[8], reply[9], reply[10]);
}

bool Verify(DeviceSession& session, const FirmwareImage& image) {
  session.log.Print(" Verify flash ..........");
  session.EnsurePortOpen();
  const ChecksumReading first = ReadChecksum(session, image);
  ReportProgrammingStep(session, kProgrammingSteps);
  if (!first.answered) {
    return false;
  }
  if (first.matches) {
    session.log.Print(" Done");
    return true;
  }
  session.link.RecordFailure(LinkStatus::ChecksumMismatch);
  session.log.Print(" !!!!! CRC error !!!!! ");
  LogChecksums(session, image);

  // A second reading only adds to the log: the first mismatch has decided.
  session.EnsurePortOpen();
  const ChecksumReading second = ReadChecksum(session, image);
  if (second.answered && !second.matches) {
    session.link.RecordFailure(LinkStatus::ChecksumMismatch);
    session.log.Print(" !!!!! CRC second check error !!!!! ");
    LogChecksums(session, image);
  }
  return false;
}

}  // namespace

bool EnterBootMode(DeviceSession& session) {
  session.EnsurePortOpen();
  if (!ReachBootLoader(session)) {
    return false;
  }
  session.EnsurePortOpen();
  switch (SendHandshake(session)) {
    case Handshake::Answered:
      break;
    case Handshake::Unanswered:
      session.link.RecordFailure(LinkStatus::NoReply);
      [[fallthrough]];
    case Handshake::OneByte:
    case Handshake::WriteFailure:
      if (!Synchronise(session)) {
        return false;
      }
      break;
  }
  return SwitchToBootLoaderRate(session);
}

bool ProgramFlash(DeviceSession& session, const FirmwareImage& image, StopCheck* stop) {
  StopCheck never_stopped(nullptr);
  StopCheck& check = stop != nullptr ? *stop : never_stopped;
  session.link.FlushOutput();
  session.EnsurePortOpen();

  switch (session.channel.ExchangeFrame(DeviceCommand::FlashStatusRead)) {
    case Exchange::Accepted:
      break;
    case Exchange::WriteFailure:
    case Exchange::NoReply:
      return Fail(session, LinkStatus::StatusReadFailed);
  }
  if (!SendWithRetry(session, DeviceCommand::FlashStatusClear)) {
    return Fail(session, LinkStatus::StatusClearFailed);
  }
  if (!SendWithRetry(session, DeviceCommand::FlashStatusRead)) {
    return Fail(session, LinkStatus::StatusReadAgainFailed);
  }
  return Erase(session, check) && WriteFlash(session, image, check) && !check.ShouldStop() &&
         Verify(session, image);
}

}  // namespace tolvarine
