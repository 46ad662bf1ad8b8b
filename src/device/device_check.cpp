#include "device/device_check.h"

#include <algorithm>
#include <chrono>
#include <span>

#include "device/command_buttons.h"
#include "firmware/firmware_image.h"
#include "link/boot_loader.h"
#include "link/device_search.h"
#include "link/device_session.h"
#include "link/version_reply.h"

namespace tolvarine {
namespace {

constexpr int kAttempts = 3;
constexpr std::chrono::milliseconds kPauseAfterRestart{100};
// The version a box without firmware is judged by: below every version, and below the first with settings.
constexpr std::int32_t kNoFirmwareVersion = 0;

// Answers whether it advised the update.
bool Advise(MessageLog& log, std::int32_t device_version, std::int32_t image_version) {
  log.Print(" ");
  const bool update_advised = device_version < image_version;
  if (update_advised) {
    log.Print(" There is newer firmware available.");
    log.Print(" Click \"Update\" to update.");
    log.Print(device_version >= kFirstVersionWithSettings ? " Click \"Setting\" to set parameters."
                                                          : " Update firmware before set parameters.");
  } else {
    log.Print(" You have the latest or newer version.");
    log.Print(" Click \"Update\" to overwrite.");
    log.Print(" Click \"Setting\" to set parameters.");
  }
  log.Print(" ");
  return update_advised;
}

}  // namespace

bool QueryFirmwareVersion(DeviceSession& session, const FirmwareImage& image) {
  if (!session.Link().IsOpen()) {
    session.Link().OpenDevicePort();
  }
  session.Firmware().RecordSilence();
  CommandChannel& channel = session.Channel();
  if (channel.ExchangeFrame(DeviceCommand::GetVersion) != CommandChannel::Exchange::Accepted) {
    return false;
  }
  // The reply buffer is never cleared: only what this reply brought may be decoded, or an earlier reply's
  // marker would pass for this one's.
  const std::optional<std::int32_t> version = DecodeVersionReply(channel.LastReply());
  if (!version) {
    return false;
  }
  session.Firmware().RecordAnswer(*version);
  session.Log().Print(" Device Firmware Version = %03X", static_cast<unsigned>(*version));
  session.Log().Print(" Available Firmware for update = %03X", static_cast<unsigned>(image.image_version));
  return true;
}

CheckDeviceResult CheckDevice(DeviceSession& session, CommandButtons& buttons, const FirmwareImage& image) {
  MessageLog& log = session.Log();
  if (!FindDevice(session)) {
    buttons.ShowCommandButtons(false);
    log.Print(" ");
    log.Print(" Please check device connection.");
    log.Print(" ");
    return {.outcome = CheckOutcome::NotFound};
  }
  buttons.ShowCommandButtons(true);

  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (session.Link().OpenDevicePort()) {
      break;
    }
  }

  bool version_read = false;
  for (int attempt = 0; attempt < kAttempts && !version_read; ++attempt) {
    version_read = QueryFirmwareVersion(session, image);
    if (!version_read) {
      RebootDevice(session);
      session.Clock().Sleep(kPauseAfterRestart);
    }
  }
  if (!version_read) {
    log.Print(" ");
    log.Print(" Can't get device firmware version number !!!");
  }

  // A box that does not tell its version is advised as one without firmware, which it may well be after a cut
  // update: the version an earlier check read, perhaps of another box, says nothing of this one. The session
  // keeps that version all the same, for what follows the check.
  const std::int32_t judged_version = version_read ? session.Firmware().Version() : kNoFirmwareVersion;
  const bool update_advised = Advise(log, judged_version, image.image_version);
  session.Link().ClosePort();
  return {.outcome = version_read ? CheckOutcome::VersionRead : CheckOutcome::VersionUnread,
          .update_advised = update_advised};
}

}  // namespace tolvarine
