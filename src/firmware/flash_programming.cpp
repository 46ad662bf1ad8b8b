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
constexpr std::chrono::milliseconds kSyncFramePause{5};
constexpr int kSyncTailFrames = 11;
constexpr std::size_t kHandshakeReply = 8;

enum class Handshake { Answered, OneByte, Unanswered, WriteFailure };

// The boot loader's handshake has its own reply rule: a full reply lets the host go on, a single byte means
// the boot loader wants the sync bursts first, anything else is tried once more.
Handshake SendHandshake(DeviceSession& session) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    const std::uint32_t expected = session.channel.SendCommand(DeviceCommand::BootHandshake);
    if (expected == CommandChannel::WriteFailed) {
      session.log.Print(" Write COMM port error !!!!");
      return Handshake::WriteFailure;
    }
    const std::size_t received = session.channel.ReadReply(expected);
    if (received >= kHandshakeReply) {
      return Handshake::Answered;
    }
    if (received == 1) {
      return Handshake::OneByte;
    }
  }
  return Handshake::Unanswered;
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
  session.link.LinkStatus = flash_status::kNoBootLoader;
  return false;
}

bool Synchronise(DeviceSession& session) {
  SendWithRetry(session, DeviceCommand::SyncBurst);
  session.EnsurePortOpen();
  if (session.channel.SendCommand(DeviceCommand::BootKick) == CommandChannel::WriteFailed) {
    session.log.Print(" Write COMM port error !!!!");
  }
  session.EnsurePortOpen();
  for (int i = 0; i < kSyncTailFrames; ++i) {
    session.channel.SendCommand(DeviceCommand::SyncTail);
    session.clock.Sleep(kSyncFramePause);
  }
  session.EnsurePortOpen();
  if (SendHandshake(session) == Handshake::Answered) {
    return true;
  }
  session.link.LinkStatus = flash_status::kNoSync;
  return false;
}

bool SwitchToBootLoaderRate(DeviceSession& session) {
  session.clock.Sleep(kBootPause);
  session.EnsurePortOpen();
  if (session.channel.ExchangeFrame(DeviceCommand::SetBaud1M) != Exchange::Accepted) {
    session.EnsurePortOpen();
    if (session.channel.ExchangeFrame(DeviceCommand::SetBaud1M) != Exchange::Accepted) {
      session.link.LinkStatus = flash_status::kNoBaudSwitch;
      return false;
    }
  }
  if (!session.link.ConfigurePort(SerialLink::kBootLoaderBaudRate)) {
    session.link.LinkStatus = flash_status::kRateNotSet;
    return false;
  }
  session.clock.Sleep(kBootPause);
  return true;
}

bool Fail(DeviceSession& session, std::int32_t status) {
  session.link.LinkStatus = status;
  return false;
}

bool Erase(DeviceSession& session, StopCheck& stop) {
  constexpr int kBlockErases = 16;
  constexpr int kSectorErases = 14;
  session.log.Print(" Erase flash ..........");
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
      return Fail(session, flash_status::kEraseFailed);
    }
  }
  session.log.Print(" Done");
  return true;
}

Exchange WriteBlock(DeviceSession& session, const FirmwareImage& image, int block) {
  session.EnsurePortOpen();
  return session.channel.ExchangeFrame(
      DeviceCommand::FlashWriteBlock,
      {.address = static_cast<std::uint32_t>(block) * ImageBlockSize, .payload = image.Block(block)});
}

void ReportBlocksWritten(DeviceSession& session, int blocks) {
  if (session.progress) {
    session.progress(blocks, ProgramBlockCount);
  }
}

bool WriteFlash(DeviceSession& session, const FirmwareImage& image, StopCheck& stop) {
  session.log.Print(" Write flash ..........");
  ReportBlocksWritten(session, 0);
  for (int block = 1; block < ProgramBlockCount; ++block) {
    if (stop.ShouldStop()) {
      return false;
    }
    if (WriteBlock(session, image, block) != Exchange::Accepted) {
      session.log.Print(" Fail to write flash add:%x", block);
      return Fail(session, flash_status::kBlockWriteFailed);
    }
    ReportBlocksWritten(session, block);
  }

  if (stop.ShouldStop()) {
    return false;
  }
  session.EnsurePortOpen();
  // Built from BtAddress now, as it stands when the frame goes out.
  const BtInfoRecordBytes record = BuildBtInfoRecord(session.BtAddress);
  if (session.channel.ExchangeFrame(DeviceCommand::WriteBtInfo, {.payload = record}) != Exchange::Accepted) {
    session.log.Print(" Fail to write BlueTooth info");
    return Fail(session, flash_status::kBtInfoWriteFailed);
  }

  // Block 0 starts the firmware: written last, a box cut off before this point has no application to start
  // and stays in its boot loader, where the next update can reach it.
  if (WriteBlock(session, image, 0) != Exchange::Accepted) {
    session.log.Print(" Fail to write flash add %x\n", 0);
    return Fail(session, flash_status::kFirstBlockWriteFailed);
  }
  ReportBlocksWritten(session, ProgramBlockCount);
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
    session.link.LinkStatus = flash_status::kVerifyFailed;
    return {};
  }
  const auto& reply = session.channel.ReplyBuffer;
  bool matches = session.channel.LastReplyLength() >= kChecksumReply;
  for (std::size_t i = 0; i < 4; ++i) {
    matches = matches && reply[kChecksumOffset + i] == static_cast<std::uint8_t>(image.ImageCrc >> (8 * i));
  }
  return {.answered = true, .matches = matches};
}

void LogChecksums(DeviceSession& session, const FirmwareImage& image) {
  const auto& reply = session.channel.ReplyBuffer;
  const auto crc_byte = [&](int i) { return static_cast<unsigned>((image.ImageCrc >> (8 * i)) & 0xFFU); };
  session.log.Print(" Exp: %02x %02x %02x %02x", crc_byte(0), crc_byte(1), crc_byte(2), crc_byte(3));
  session.log.Print(" Got: %02x %02x %02x %02x", reply[7], reply[8], reply[9], reply[10]);
}

bool Verify(DeviceSession& session, const FirmwareImage& image) {
  session.log.Print(" Verify flash ..........");
  session.EnsurePortOpen();
  const ChecksumReading first = ReadChecksum(session, image);
  if (!first.answered) {
    return false;
  }
  if (first.matches) {
    session.log.Print(" Done");
    return true;
  }
  session.link.LinkStatus = flash_status::kChecksumMismatch;
  session.log.Print(" !!!!! CRC error !!!!! ");
  LogChecksums(session, image);

  // A second reading only adds to the log: the first mismatch has decided.
  session.EnsurePortOpen();
  const ChecksumReading second = ReadChecksum(session, image);
  if (second.answered && !second.matches) {
    session.link.LinkStatus = flash_status::kChecksumMismatch;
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
      session.link.LinkStatus = SerialLink::kNoReply;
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
  if (session.link.PortHandle) {
    session.link.PortHandle->Flush();
  }
  session.EnsurePortOpen();

  switch (session.channel.ExchangeFrame(DeviceCommand::FlashStatusRead)) {
    case Exchange::Accepted:
      break;
    case Exchange::WriteFailure:
    case Exchange::NoReply:
      return Fail(session, flash_status::kStatusReadFailed);
  }
  if (!SendWithRetry(session, DeviceCommand::FlashStatusClear)) {
    return Fail(session, flash_status::kStatusClearFailed);
  }
  if (!SendWithRetry(session, DeviceCommand::FlashStatusRead)) {
    return Fail(session, flash_status::kStatusReadAgainFailed);
  }
  return Erase(session, check) && WriteFlash(session, image, check) && !check.ShouldStop() &&
         Verify(session, image);
}

}  // namespace tolvarine
