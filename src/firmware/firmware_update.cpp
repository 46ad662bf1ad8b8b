#include "firmware/firmware_update.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <span>

#include "firmware/bt_info_record.h"
#include "firmware/firmware_image.h"
#include "firmware/flash_programming.h"
#include "firmware/kept_bt_address.h"
#include "firmware/update_stop.h"
#include "link/boot_loader.h"
#include "link/device_session.h"

namespace tolvarine {
namespace {

using Exchange = CommandChannel::Exchange;

constexpr std::chrono::milliseconds kPause{100};
constexpr int kMaxPasses = 10;
constexpr int kPassesNeedingStoredAddress = 5;
constexpr std::int32_t kFirstVersionWithRecordAtTop = 0x300;
constexpr std::size_t kBlockReadReply = 4110;

// The block-read reply: an HCI command-complete event in the long form, then 5 bytes, then the flash data.
constexpr std::array<std::uint8_t, 10> kBlockReadHeader = {0x04, 0x0E, 0xFF, 0x01, 0xE0,
                                                           0xFC, 0xF4, 0x06, 0x10, 0x09};
constexpr std::size_t kRecordOffsetInReply = 15;
constexpr std::size_t kLastHeaderSearchOffset = 49;

// The block-read reply is one byte longer than what is asked for. A byte left behind would shift every later
// reply by one and make a healthy box fail its checksum, so whatever is still arriving is read and dropped.
void DiscardRestOfReply(DeviceSession& session) {
  constexpr int kMaxDrainReads = 64;
  std::array<std::uint8_t, 256> sink{};
  for (int i = 0; i < kMaxDrainReads; ++i) {
    if (session.Link().ReadPort(sink).count == 0) {
      break;
    }
  }
  session.Link().DiscardInput();
}

enum class BlockRead { Complete, Incomplete, WriteFailure, NoReply };

BlockRead ReadRecordBlock(DeviceSession& session, std::uint32_t address) {
  switch (session.Channel().ExchangeFrame(DeviceCommand::FlashReadBlock, {.address = address})) {
    case Exchange::WriteFailure:
      return BlockRead::WriteFailure;
    case Exchange::NoReply:
      return BlockRead::NoReply;
    case Exchange::Accepted:
      break;
  }
  DiscardRestOfReply(session);
  return session.Channel().LastReplyLength() >= kBlockReadReply ? BlockRead::Complete : BlockRead::Incomplete;
}

std::optional<std::size_t> FindBlockReadHeader(std::span<const std::uint8_t> reply) {
  for (std::size_t i = 0; i <= kLastHeaderSearchOffset && i + kBlockReadHeader.size() <= reply.size(); ++i) {
    if (std::equal(kBlockReadHeader.begin(), kBlockReadHeader.end(),
                   reply.begin() + static_cast<std::ptrdiff_t>(i))) {
      return i;
    }
  }
  return std::nullopt;
}

void AssignBtAddress(DeviceSession& session, const BoxIdentity& box) {
  session.Log().Print(" Fail to get BT address. ");
  const std::optional<BoxBtAddress> read_earlier =
      session.AddressReadThisRun().For(box, /*shows_cut_update=*/!session.Firmware().Answered());
  if (read_earlier) {
    session.BtAddress() = *read_earlier;
    return;
  }
  session.BtAddress().Assign(session.Clock().TickCount());
}

enum class StoredRecord { Usable, Missing, Unusable, Unread };

// Reads and judges the record at one address; the log lines are those of ReadStoredBtAddress.
StoredRecord ReadRecordAt(DeviceSession& session, std::uint32_t address) {
  MessageLog& log = session.Log();
  if (ReadRecordBlock(session, address) != BlockRead::Complete) {
    return StoredRecord::Unread;
  }
  const std::span<const std::uint8_t> reply = session.Channel().LastReply();
  const std::optional<std::size_t> header = FindBlockReadHeader(reply);
  if (!header) {
    log.Print(" Device has NO stored BT address. ");
    return StoredRecord::Missing;
  }
  log.Print(" Get correct response at %d", static_cast<int>(*header));
  const std::size_t record = *header + kRecordOffsetInReply;
  if (reply[record + kBtInfoNameOffset] != kBtDeviceNamePrefix[0] ||
      reply[record + kBtInfoNameOffset + 1] != kBtDeviceNamePrefix[1]) {
    log.Print(" Device has NO stored BT address. ");
    return StoredRecord::Missing;
  }
  BtAddressBytes stored{};
  std::copy_n(reply.begin() + static_cast<std::ptrdiff_t>(record), stored.size(), stored.begin());
  if (stored[0] == 0) {
    session.BtAddress().HoldUnusable(stored);
    return StoredRecord::Unusable;
  }
  session.BtAddress().ReadFromBox(stored);
  return StoredRecord::Usable;
}

StoredRecord ReadStoredRecord(DeviceSession& session, const BoxIdentity& box) {
  session.Log().Print(" Check Device ...");
  session.BtAddress().MarkUnproven();
  session.Link().FlushOutput();
  session.Clock().Sleep(kPause);
  if (!session.Link().IsOpen()) {
    session.Link().OpenDevicePort();
  }

  // A box whose version could not be read may be one an update left without firmware: its record sits
  // where that update wrote it, at the current address, unless the box never had newer firmware.
  const std::int32_t version = session.Firmware().Version();
  const bool version_known = version != 0;
  StoredRecord found =
      ReadRecordAt(session, version_known && version < kFirstVersionWithRecordAtTop ? kLegacyBtInfoAddress
                                                                                    : kBtInfoAddress);
  if (found == StoredRecord::Missing && !version_known) {
    found = ReadRecordAt(session, kLegacyBtInfoAddress);
  }
  if (found != StoredRecord::Usable) {
    return found;
  }
  const std::string digits = BtAddressDigits(session.BtAddress().Bytes());
  session.Log().Print("\t Device BT address : %c%c%c", digits[0], digits[1], digits[2]);
  session.AddressReadThisRun().Remember(session.BtAddress(), box);
  return StoredRecord::Usable;
}

// A box without its record whose address was kept on this machine before an update erased it.
bool TakeKeptAddress(DeviceSession& session, const UpdateServices& services, const BoxIdentity& box) {
  if (services.kept_address == nullptr) {
    return false;
  }
  const std::optional<BtAddressBytes> kept =
      services.kept_address->FindFor(box, /*shows_cut_update=*/!session.Firmware().Answered());
  if (!kept) {
    return false;
  }
  session.BtAddress().TakeKept(*kept);
  const std::string digits = BtAddressDigits(*kept);
  session.Log().Print(" Use BT address kept from an unfinished update : %c%c%c", digits[0], digits[1],
                      digits[2]);
  session.AddressReadThisRun().Remember(session.BtAddress(), box);
  return true;
}

UpdateFailure RunPass(DeviceSession& session, const FirmwareImage& image, const UpdateServices& services,
                      StopCheck& stop, int failed_passes, const BoxIdentity& box) {
  if (const UpdateFailure failure = EnterBootMode(session); failure.Failed()) {
    return failure;
  }
  if (stop.ShouldStop()) {
    return UpdateFailure::Stopped();
  }
  if (failed_passes < kPassesNeedingStoredAddress) {
    const StoredRecord record = ReadStoredRecord(session, box);
    if (record != StoredRecord::Usable &&
        !(record == StoredRecord::Missing && TakeKeptAddress(session, services, box))) {
      return UpdateFailure::NoBtAddress();
    }
  } else {
    AssignBtAddress(session, box);
  }
  if (stop.ShouldStop()) {
    return UpdateFailure::Stopped();
  }
  // The erase takes the box's only copy of its address; until the record is back, this machine keeps one.
  if (session.BtAddress().BelongsToBox() && services.kept_address != nullptr) {
    services.kept_address->Keep(session.BtAddress().Bytes(), box);
  }
  // From the erase on, the box has no firmware to answer until an update succeeds.
  session.Firmware().RecordSilence();
  const UpdateFailure failure = ProgramFlash(session, image, &stop);
  if (failure.Failed() && failure != UpdateFailure::Stopped()) {
    session.Log().Print(" Fail to program device ");
  }
  return failure;
}

// Ends an update the user stopped: a box with its firmware intact is restarted into it, and the port is
// closed either way.
UpdateOutcome EndStopped(DeviceSession& session, const StopCheck& stop) {
  if (stop.Stage() == UpdateStage::BoxIntact) {
    if (session.Link().IsOpen()) {
      RebootDevice(session);
    }
    session.Link().ClosePort();
    session.Log().Print(" Firmware update cancelled");
    return UpdateOutcome::Cancelled;
  }
  session.Link().ClosePort();
  session.Log().Print(" Firmware update stopped");
  return UpdateOutcome::Stopped;
}

}  // namespace

bool ReadStoredBtAddress(DeviceSession& session) {
  return ReadStoredRecord(session, IdentifyBox(session.Registry(), session.Link().PortName())) ==
         StoredRecord::Usable;
}

UpdateResult RunFirmwareUpdate(DeviceSession& session, const FirmwareImage& image,
                               const UpdateServices& services) {
  MessageLog& log = session.Log();
  log.Print(" Start the programming: ");
  StopCheck stop(services.stop);
  const BoxIdentity box = IdentifyBox(session.Registry(), session.Link().PortName());
  UpdateResult result;
  for (int failed_passes = 0;;) {
    // A stop found before the pass's first step still counts the pass as begun.
    ++result.passes;
    if (stop.ShouldStop()) {
      result.outcome = EndStopped(session, stop);
      return result;
    }
    const UpdateFailure failure = RunPass(session, image, services, stop, failed_passes, box);
    if (!failure.Failed()) {
      break;
    }
    if (failure == UpdateFailure::Stopped()) {
      result.outcome = EndStopped(session, stop);
      return result;
    }
    session.Link().ClosePort();
    ++failed_passes;
    const bool reopened = session.Link().OpenDevicePort();
    // A box that took an image other than this one would take it again: only this pass's mismatch counts,
    // whatever an earlier update left as the link's status. A port that will not reopen is a failure of its
    // own, which the next passes meet first.
    if (failed_passes >= kMaxPasses ||
        (failure == UpdateFailure::AtStep(LinkStatus::ChecksumMismatch) && reopened)) {
      log.Print("         WARNING !!! FAILED !!!                       ");
      log.Print(" Please re-install the device and try again.");
      result.outcome = UpdateOutcome::Failed;
      return result;
    }
    // The "\n" inside the line is deliberate: the line is kept as the box's owners know it.
    log.Print(" Keep trying. Retry count = %d\n", failed_passes);
    session.Clock().Sleep(kPause);
  }

  const BoxBtAddress& written = session.BtAddress();
  log.Print(written.BelongsToBox() ? " BT address (%x%02x). " : " Use assigned BT address (%x%02x). ",
            written.Bytes()[1], written.Bytes()[0]);
  // The box holds its record again: nothing of its address is to be carried any further.
  session.AddressReadThisRun().Forget();
  session.Firmware().RecordRestored();
  if (services.kept_address != nullptr) {
    services.kept_address->Forget(written.Bytes(), box);
  }
  log.Print(" Reboot MCU ");
  RebootDevice(session);
  session.Link().ClosePort();
  log.Print(" ");
  log.Print(" Success ");
  log.Print(" ");
  result.outcome = UpdateOutcome::Done;
  result.bt_address = written.Bytes();
  result.bt_address_origin = written.Origin();
  return result;
}

}  // namespace tolvarine
