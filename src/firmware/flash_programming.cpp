#include "firmware/flash_programming.h"

#include <chrono>

#include "firmware/bt_info_record.h"
#include "firmware/firmware_image.h"
#include "firmware/update_stop.h"
#include "link/boot_loader.h"
#include "link/device_session.h"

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

void ReportProgrammingStep(const DeviceSession& session, int done) {
  session.Progress().ProgrammingSteps(done, kProgrammingSteps);
}

enum class Handshake { Answered, OneByte, Unanswered, WriteFailure };

// The boot loader's handshake has its own reply rule: a full reply lets the host go on, a single byte means
// the boot loader wants the sync bursts first, anything else is tried once more.
Handshake SendHandshake(DeviceSession& session) {
  constexpr auto kFullOrOneByte = [](std::size_t received) {
    return received >= kHandshakeReply || received == 1;
  };
  switch (session.Channel().ExchangeFrame(DeviceCommand::BootHandshake, {}, kFullOrOneByte)) {
    case Exchange::WriteFailure:
      return Handshake::WriteFailure;
    case Exchange::NoReply:
      return Handshake::Unanswered;
    case Exchange::Accepted:
      break;
  }
  return session.Channel().LastReplyLength() == 1 ? Handshake::OneByte : Handshake::Answered;
}

// Records the failed step as the link's latest failure and answers it.
UpdateFailure Fail(DeviceSession& session, LinkStatus step) {
  session.Link().RecordFailure(step);
  return UpdateFailure::AtStep(step);
}

UpdateFailure ReachBootLoader(DeviceSession& session) {
  if (session.Channel().ExchangeFrame(DeviceCommand::LinkCheck) == Exchange::Accepted) {
    return UpdateFailure::None();
  }
  RebootDevice(session);
  session.Link().ConfigurePort(SerialLink::kApplicationBaudRate);
  session.EnsurePortOpen();
  if (session.Channel().ExchangeFrame(DeviceCommand::LinkCheck) == Exchange::Accepted) {
    return UpdateFailure::None();
  }
  session.Log().Print(" Fail to enter boot mode");
  return Fail(session, LinkStatus::NoBootLoader);
}

UpdateFailure Synchronise(DeviceSession& session) {
  SendSyncBurst(session);
  session.EnsurePortOpen();
  session.Channel().SendReportingFailure(DeviceCommand::BootKick);
  SendSyncTail(session);
  session.EnsurePortOpen();
  if (SendHandshake(session) == Handshake::Answered) {
    return UpdateFailure::None();
  }
  return Fail(session, LinkStatus::NoSync);
}

UpdateFailure SwitchToBootLoaderRate(DeviceSession& session) {
  session.Clock().Sleep(kBootPause);
  session.EnsurePortOpen();
  if (session.Channel().ExchangeFrame(DeviceCommand::SetBaud1M) != Exchange::Accepted) {
    session.EnsurePortOpen();
    if (session.Channel().ExchangeFrame(DeviceCommand::SetBaud1M) != Exchange::Accepted) {
      return Fail(session, LinkStatus::NoBaudSwitch);
    }
  }
  if (!session.Link().ConfigurePort(SerialLink::kBootLoaderBaudRate)) {
    return Fail(session, LinkStatus::RateNotSet);
  }
  session.Clock().Sleep(kBootPause);
  return UpdateFailure::None();
}

UpdateFailure Erase(DeviceSession& session, StopCheck& stop) {
  session.Log().Print(" Erase flash ..........");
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
      return UpdateFailure::Stopped();
    }
    if (i == 0) {
      // Once the frame is out, the box may act on it.
      stop.FirmwareErased();
    }
    if (!ExchangeOpeningPort(session, DeviceCommand::FlashErase, erase)) {
      session.Log().Print(" Fail to erase flash block: %d", i);
      return Fail(session, LinkStatus::EraseFailed);
    }
    ReportProgrammingStep(session, i + 1);
  }
  session.Log().Print(" Done");
  return UpdateFailure::None();
}

Exchange WriteBlock(DeviceSession& session, const FirmwareImage& image, int block) {
  session.EnsurePortOpen();
  return session.Channel().ExchangeFrame(
      DeviceCommand::FlashWriteBlock,
      {.address = static_cast<std::uint32_t>(block) * kImageBlockSize, .payload = image.Block(block)});
}

void ReportBlocksWritten(const DeviceSession& session, int blocks) {
  session.Progress().BlocksWritten(blocks, kProgramBlockCount);
  ReportProgrammingStep(session, kEraseSteps + blocks);
}

UpdateFailure WriteFlash(DeviceSession& session, const FirmwareImage& image, StopCheck& stop) {
  session.Log().Print(" Write flash ..........");
  ReportBlocksWritten(session, 0);
  for (int block = 1; block < kProgramBlockCount; ++block) {
    if (stop.ShouldStop()) {
      return UpdateFailure::Stopped();
    }
    if (WriteBlock(session, image, block) != Exchange::Accepted) {
      session.Log().Print(" Fail to write flash add:%x", block);
      return Fail(session, LinkStatus::BlockWriteFailed);
    }
    ReportBlocksWritten(session, block);
  }

  if (stop.ShouldStop()) {
    return UpdateFailure::Stopped();
  }
  session.EnsurePortOpen();
  // Built from the session's address now, as it stands when the frame goes out.
  const BtInfoRecordBytes record = BuildBtInfoRecord(session.BtAddress().Bytes());
  if (session.Channel().ExchangeFrame(DeviceCommand::WriteBtInfo, {.payload = record}) !=
      Exchange::Accepted) {
    session.Log().Print(" Fail to write BlueTooth info");
    return Fail(session, LinkStatus::BtInfoWriteFailed);
  }

  // Block 0 starts the firmware: written last, a box cut off before this point has no application to start
  // and stays in its boot loader, where the next update can reach it.
  if (WriteBlock(session, image, 0) != Exchange::Accepted) {
    // Deliberate: the "\n" inside the line and the missing colon of the other blocks' line are kept.
    session.Log().Print(" Fail to write flash add %x\n", 0);
    return Fail(session, LinkStatus::FirstBlockWriteFailed);
  }
  ReportBlocksWritten(session, kProgramBlockCount);
  session.Log().Print(" Done");
  return UpdateFailure::None();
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
  if (session.Channel().ExchangeFrame(DeviceCommand::FlashCrc) != Exchange::Accepted) {
    session.Log().Print(" Fail to verify flash");
    Fail(session, LinkStatus::VerifyFailed);
    return {};
  }
  const std::span<const std::uint8_t> reply = session.Channel().LastReply();
  bool matches = reply.size() >= kChecksumReply;
  for (std::size_t i = 0; i < 4; ++i) {
    matches = matches && reply[kChecksumOffset + i] == static_cast<std::uint8_t>(image.image_crc >> (8 * i));
  }
  return {.answered = true, .matches = matches};
}

void LogChecksums(DeviceSession& session, const FirmwareImage& image) {
  // A reply cut short shows what earlier replies left in these places, as the log always has.
  const auto& reply = session.Channel().ReplyBufferWithLeftovers();
  const auto crc_byte = [&](int i) { return static_cast<unsigned>((image.image_crc >> (8 * i)) & 0xFFU); };
  session.Log().Print(" Exp: %02x %02x %02x %02x", crc_byte(0), crc_byte(1), crc_byte(2), crc_byte(3));
  session.Log().Print(" Got: %02x %02x %02x %02x", reply[7], reply[8], reply[9], reply[10]);
}

UpdateFailure Verify(DeviceSession& session, const FirmwareImage& image) {
  session.Log().Print(" Verify flash ..........");
  session.EnsurePortOpen();
  const ChecksumReading first = ReadChecksum(session, image);
  ReportProgrammingStep(session, kProgrammingSteps);
  if (!first.answered) {
    return UpdateFailure::AtStep(LinkStatus::VerifyFailed);
  }
  if (first.matches) {
    session.Log().Print(" Done");
    return UpdateFailure::None();
  }
  Fail(session, LinkStatus::ChecksumMismatch);
  session.Log().Print(" !!!!! CRC error !!!!! ");
  LogChecksums(session, image);

  // A second reading that answers only adds to the log: the first mismatch has decided. One that goes
  // unanswered is a failed reading, which the update retries like any other.
  session.EnsurePortOpen();
  const ChecksumReading second = ReadChecksum(session, image);
  if (!second.answered) {
    return UpdateFailure::AtStep(LinkStatus::VerifyFailed);
  }
  if (!second.matches) {
    Fail(session, LinkStatus::ChecksumMismatch);
    session.Log().Print(" !!!!! CRC second check error !!!!! ");
    LogChecksums(session, image);
  }
  return UpdateFailure::AtStep(LinkStatus::ChecksumMismatch);
}

}  // namespace

UpdateFailure EnterBootMode(DeviceSession& session) {
  session.EnsurePortOpen();
  if (const UpdateFailure failure = ReachBootLoader(session); failure.Failed()) {
    return failure;
  }
  session.EnsurePortOpen();
  switch (SendHandshake(session)) {
    case Handshake::Answered:
      break;
    case Handshake::Unanswered:
      session.Link().RecordFailure(LinkStatus::NoReply);
      [[fallthrough]];
    case Handshake::OneByte:
    case Handshake::WriteFailure:
      if (const UpdateFailure failure = Synchronise(session); failure.Failed()) {
        return failure;
      }
      break;
  }
  return SwitchToBootLoaderRate(session);
}

UpdateFailure ProgramFlash(DeviceSession& session, const FirmwareImage& image, StopCheck* stop) {
  StopCheck never_stopped(nullptr);
  StopCheck& check = stop != nullptr ? *stop : never_stopped;
  session.Link().FlushOutput();
  session.EnsurePortOpen();

  switch (session.Channel().ExchangeFrame(DeviceCommand::FlashStatusRead)) {
    case Exchange::Accepted:
      break;
    case Exchange::WriteFailure:
    case Exchange::NoReply:
      return Fail(session, LinkStatus::StatusReadFailed);
  }
  if (!ExchangeOpeningPort(session, DeviceCommand::FlashStatusClear)) {
    return Fail(session, LinkStatus::StatusClearFailed);
  }
  if (!ExchangeOpeningPort(session, DeviceCommand::FlashStatusRead)) {
    return Fail(session, LinkStatus::StatusReadAgainFailed);
  }
  if (const UpdateFailure failure = Erase(session, check); failure.Failed()) {
    return failure;
  }
  if (const UpdateFailure failure = WriteFlash(session, image, check); failure.Failed()) {
    return failure;
  }
  if (check.ShouldStop()) {
    return UpdateFailure::Stopped();
  }
  check.Verifying(true);
  const UpdateFailure verified = Verify(session, image);
  check.Verifying(false);
  return verified;
}

}  // namespace tolvarine
