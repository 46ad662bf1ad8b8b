#include "settings/setting_command.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/device_session.h"
#include "link/link_lines.h"
#include "link/port_not_ready.h"
#include "link/version_reply.h"
#include "settings/debug_output_switch.h"
#include "settings/parameter_block.h"
#include "settings/parameter_exchange.h"
#include "settings/settings_dialog.h"

namespace tolvarine {
namespace {

using enum ParameterId;

constexpr std::chrono::milliseconds kPauseAfterWrite{1};

struct ReadStep {
  ParameterId id;
  const char* failure_line;
};

// The order the settings are read in, with what is logged when one cannot be. The lines' spellings
// ("paramter", "Disconect", "Feather", "Voulne") are deliberate: they are kept as the box's owners know them.
constexpr std::array<ReadStep, 18> kReadSteps{{
    {CallerId, " Can't get CID paramter !!!"},
    {StrongRinging, " Can't get Ringing Strength paramter !!!"},
    {EchoCancel, " Can't get Echo Cancel paramter !!!"},
    {DialtoneAfterDisconnect, " Can't get Disconect with dialtone paramter !!!"},
    {ReverseAfterDisconnect, " Can't get Reverse after disconnect paramter !!!"},
    {LedDebug, " Can't get LED Debug paramter !!!"},
    {MediaAudio, " Can't get Media Audio paramter !!!"},
    {DtmfToneCommand, " Can't get DTMF Tone Command !!!"},
    {DtmfThreshold, " Can't get DTMF threshold !!!"},
    {EchoDepth, " Can't get AEC Depth Index !!!"},
    {RobocallBlock, " Can't get Robocall Block paramter !!!"},
    {RotaryFeature, " Can't get Rotary Feather paramter !!!"},
    {HookCount, " Can't get Hook Count paramter !!!"},
    {OffHookPower, " Can't get Off-hook Power paramter !!!"},
    {DialPlan, " Can't get Dial Plan paramter !!!"},
    {MicVolume, " Can't get MIC Volume paramter !!!"},
    {SpeakerVolume, " Can't get Speaker Voulne paramter !!!"},
    {DtmfInputScaling, " Can't get DTMF Input Scaling paramter !!!"},
}};

std::string TrueFalse(std::int32_t value) {
  return value != 0 ? "TRUE" : "FALSE";
}
std::string Decimal(std::int32_t value) {
  return std::to_string(value);
}
template <ParameterId kId>
std::string ItemText(std::int32_t value) {
  return std::string(LoggedItemText(kId, value));
}

struct WriteStep {
  ParameterId id;
  const char* line;  // followed by the edited value's text
  std::string (*text)(std::int32_t);
};

// The order changed settings are written in; Media Audio comes after all of them.
constexpr std::array<WriteStep, 17> kWriteSteps{{
    {CallerId, " Set Caller ID to ", TrueFalse},
    {EchoCancel, " Set Echo Cancel to ", TrueFalse},
    {EchoDepth, " Set Echo Cancel Depth Index to ", Decimal},
    {DialtoneAfterDisconnect, " Set Dialtone after to ", TrueFalse},
    {ReverseAfterDisconnect, " Set Reverse TIP/RING to ", TrueFalse},
    {StrongRinging, " Set Strong Ringing Voltage to ", TrueFalse},
    {LedDebug, " Set LED Debug Display to ", TrueFalse},
    {RobocallBlock, " Set RoboCall Block to ", TrueFalse},
    {RotaryFeature, " Set Rotary Feature to ", TrueFalse},
    {DtmfToneCommand, " Set DTMF Tone Command to ", TrueFalse},
    {DtmfThreshold, " Set DTMF Threshold to ", ItemText<DtmfThreshold>},
    {DialPlan, " Set Dial Plan to ", ItemText<DialPlan>},
    {OffHookPower, " Set Off-Hook Power to ", ItemText<OffHookPower>},
    {HookCount, " Set Hook Detection Speed to ", ItemText<HookCount>},
    {MicVolume, " Set MIC Volume level to ", ItemText<MicVolume>},
    {SpeakerVolume, " Set SPEAKER Volume level to ", ItemText<SpeakerVolume>},
    {DtmfInputScaling, " Set DTMF Input Scaling to ", ItemText<DtmfInputScaling>},
}};

void LogBlankFramed(MessageLog& log, const char* line) {
  log.Print(" ");
  log.Print("%s", line);
  log.Print(" ");
}

// One setting as the command reads it: the first read gets one ReadParameter call, the others a second one
// when the first fails.
std::optional<std::int32_t> ReadSetting(DeviceSession& session, ParameterId id, bool first) {
  std::optional<std::int32_t> value = ReadParameter(session, id);
  if (!value && !first) {
    value = ReadParameter(session, id);
  }
  return value;
}

bool ReadFailed(ParameterId id, const std::optional<std::int32_t>& value) {
  return !value || ((id == DtmfThreshold || id == EchoDepth) && *value == kParameterUnavailable);
}

// Fills the block from the box; on the first setting that cannot be read, logs and answers nothing. A read
// spoilt by debug output that started late is read again once the output is switched off.
std::optional<ParameterBlock> ReadSettings(DeviceSession& session, DebugOutputSwitch& debug_output) {
  ParameterBlock block;
  bool first = true;
  for (const ReadStep& step : kReadSteps) {
    const ParameterField& field = *FindField(step.id);
    if (!field.IsReadOn(session.Firmware().Version())) {
      block.*field.member = field.unread_value;
      continue;
    }
    std::optional<std::int32_t> value = ReadSetting(session, step.id, first);
    if (ReadFailed(step.id, value) && debug_output.SwitchOffIfTalking()) {
      value = ReadSetting(session, step.id, first);
    }
    first = false;
    if (ReadFailed(step.id, value)) {
      session.Log().Print("%s", step.failure_line);
      return std::nullopt;
    }
    block.*field.member = FieldFromDevice(step.id, *value);
  }
  return block;
}

// Writes what the user changed, noting each setting written; false after the first write the box did not
// answer.
bool WriteChanges(DeviceSession& session, const ParameterBlock& as_read, const ParameterBlock& edited,
                  std::vector<ParameterId>& written) {
  MessageLog& log = session.Log();
  for (const WriteStep& step : kWriteSteps) {
    const ParameterField& field = *FindField(step.id);
    const std::int32_t value = edited.*field.member;
    if (value == as_read.*field.member) {
      continue;
    }
    // A list left without selection, which a device value outside the list gives, holds no setting to write.
    const std::optional<std::uint8_t> byte = DeviceByteFor(step.id, value);
    if (!byte) {
      continue;
    }
    if (!field.IsWritableOn(session.Firmware().Version())) {
      log.Print(" Device firmware %x doesn't support.", static_cast<unsigned>(session.Firmware().Version()));
      log.Print(" Plesae update the firmware.");
      continue;
    }
    const bool acknowledged = WriteParameter(session, step.id, *byte);
    written.push_back(step.id);
    log.Print("%s%s", step.line, step.text(value).c_str());
    if (!acknowledged) {
      log.Print(" ");
      log.Print(" Set parameters failed !!!!!");
      log.Print(" Please try again");
      log.Print(" ");
      return false;
    }
    session.Clock().Sleep(kPauseAfterWrite);
  }
  // Media Audio last: the box takes it only after a reset, and its answer is not waited on.
  if (edited.a2dp != as_read.a2dp) {
    WriteParameter(session, MediaAudio, edited.a2dp != 0 ? 1 : 0);
    written.push_back(MediaAudio);
    // Empty lines around this note, where the other notes have " ": deliberate, the log reads so.
    log.Print("%s", "");
    log.Print(" Change Media Audio setting.");
    log.Print(" Need to reset the device to take effect.");
    log.Print("%s", "");
  }
  return true;
}

}  // namespace

SettingResult OnSetting(DeviceSession& session, ui::DialogHost& host) {
  MessageLog& log = session.Log();
  if (session.Firmware().Version() < kFirstVersionWithSettings) {
    log.Print(" ");
    log.Print(" Device version = %03X", static_cast<unsigned>(session.Firmware().Version()));
    log.Print(" Setting is not supported in this version.");
    log.Print(" Please update the firmware first.");
    log.Print(" ");
    return {.outcome = SettingOutcome::NotSupported};
  }
  if (!session.Link().OpenDevicePort()) {
    ReportPortNotReady(log);
    return {.outcome = SettingOutcome::PortNotReady};
  }

  DebugOutputSwitch debug_output(session);
  debug_output.SwitchOn();
  const std::optional<ParameterBlock> as_read = ReadSettings(session, debug_output);
  if (as_read) {
    debug_output.SwitchOffIfTalking();
  }
  session.Link().ClosePort();
  if (!as_read) {
    log.Print(" Read parameters error!!!");
    log.Print(" Please try again.");
    return {.outcome = SettingOutcome::ReadFailed};
  }

  SettingsDialog dialog(host, session.Firmware().Version());
  dialog.Values() = *as_read;
  SettingResult result{.outcome = SettingOutcome::Cancelled};
  if (dialog.DoModal() != ui::kIdOk) {
    LogBlankFramed(log, " Set parameters cancelled");
  } else if (WriteChanges(session, *as_read, dialog.Values(), result.written)) {
    LogBlankFramed(log, " Set parameters successfully");
    result.outcome = SettingOutcome::Written;
  } else {
    result.outcome = SettingOutcome::WriteFailed;
  }
  session.Link().ClosePort();
  return result;
}

}  // namespace tolvarine
