#include "settings/setting_command.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/debug_output.h"
#include "link/device_session.h"
#include "link/link_lines.h"
#include "link/port_not_ready.h"
#include "link/version_reply.h"
#include "settings/parameter_block.h"
#include "settings/parameter_exchange.h"
#include "settings/settings_dialog.h"

namespace tolvarine {
namespace {

using enum ParameterId;

constexpr std::chrono::milliseconds kPauseAfterWrite{1};
// More debug output than this after "/d" means the box is chattering: turn it off and drain the input before
// the first parameter reply has to be found in it.
constexpr std::size_t kChatterLimit = 50;
constexpr std::size_t kFirstReadSize = 256;

// The fields in the order of one of the command's steps: `step` numbers each field's place among them, and
// a field outside them (kWrittenApart) is left out.
std::vector<const ParameterField*> FieldsInOrderOf(int ParameterField::*step) {
  std::vector<const ParameterField*> fields;
  for (const ParameterField& field : ParameterFields()) {
    if (field.*step != kWrittenApart) {
      fields.push_back(&field);
    }
  }
  std::ranges::sort(fields, {}, [step](const ParameterField* field) { return field->*step; });
  return fields;
}

const std::vector<const ParameterField*>& ReadOrder() {
  static const std::vector<const ParameterField*> kFields = FieldsInOrderOf(&ParameterField::read_step);
  return kFields;
}

// Media Audio comes after all of these.
const std::vector<const ParameterField*>& WriteOrder() {
  static const std::vector<const ParameterField*> kFields = FieldsInOrderOf(&ParameterField::write_step);
  return kFields;
}

std::string LoggedText(const ParameterField& field, std::int32_t value) {
  switch (field.logged_as) {
    case LoggedValue::TrueFalse:
      return value != 0 ? "TRUE" : "FALSE";
    case LoggedValue::Decimal:
      return std::to_string(value);
    case LoggedValue::ItemText:
      return std::string(LoggedItemText(field.id, value));
  }
  return {};
}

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

// The box's debug output around the settings reads. "/d" goes out first, as the box's owners have always seen
// it; a box that answers it with a burst is turned off at once, but a box whose output starts a little later
// (its firmware, or a USB adapter's latency timer) shows little or nothing in that first read. Such output is
// found by listening (DebugOutput::TurnOffIfTalking), and turned off before it spoils a reply or outlives the
// command: the program never leaves running the output it turned on.
void TurnOnDebugOutput(DeviceSession& session, DebugOutput& debug_output) {
  debug_output.TurnOn();
  std::array<std::uint8_t, kFirstReadSize> discarded{};
  if (session.Link().ReadPort(discarded).count > kChatterLimit) {
    debug_output.TurnOffAndDrain();
  }
}

// Fills the block from the box; on the first setting that cannot be read, logs and answers nothing. A read
// spoilt by debug output that started late is read again once the output is switched off.
std::optional<ParameterBlock> ReadSettings(DeviceSession& session, DebugOutput& debug_output) {
  ParameterBlock block;
  bool first = true;
  for (const ParameterField* field : ReadOrder()) {
    if (!field->IsReadOn(session.Firmware().Version())) {
      block.*field->member = field->unread_value;
      continue;
    }
    std::optional<std::int32_t> value = ReadSetting(session, field->id, first);
    if (ReadFailed(field->id, value) && debug_output.TurnOffIfTalking()) {
      value = ReadSetting(session, field->id, first);
    }
    first = false;
    if (ReadFailed(field->id, value)) {
      session.Log().Line(field->read_failure_line);
      return std::nullopt;
    }
    block.*field->member = FieldFromDevice(field->id, *value);
  }
  return block;
}

enum class Writes { Done, Failed, Stopped };

// Writes what the user changed, noting each setting written; ends after the first write the box did not
// answer, or before a write when told to stop.
Writes WriteChanges(DeviceSession& session, const ParameterBlock& as_read, const ParameterBlock& edited,
                    std::vector<ParameterId>& written, const StopBeforeWrite& stop) {
  const auto stop_now = [&stop] { return stop && stop(); };
  MessageLog& log = session.Log();
  for (const ParameterField* field : WriteOrder()) {
    const std::int32_t value = edited.*field->member;
    if (value == as_read.*field->member) {
      continue;
    }
    // A list left without selection, which a device value outside the list gives, holds no setting to write.
    const std::optional<std::uint8_t> byte = DeviceByteFor(field->id, value);
    if (!byte) {
      continue;
    }
    if (!field->IsWritableOn(session.Firmware().Version())) {
      log.Print(" Device firmware %x doesn't support.", static_cast<unsigned>(session.Firmware().Version()));
      log.Print(" Plesae update the firmware.");
      continue;
    }
    if (stop_now()) {
      return Writes::Stopped;
    }
    const bool acknowledged = WriteParameter(session, field->id, *byte);
    written.push_back(field->id);
    log.Line(std::string(field->write_line) + LoggedText(*field, value));
    if (!acknowledged) {
      log.Print(" ");
      log.Print(" Set parameters failed !!!!!");
      log.Print(" Please try again");
      log.Print(" ");
      return Writes::Failed;
    }
    session.Clock().Sleep(kPauseAfterWrite);
  }
  // Media Audio last: the box takes it only after a reset, and its answer is not waited on.
  if (edited.a2dp != as_read.a2dp) {
    if (stop_now()) {
      return Writes::Stopped;
    }
    WriteParameter(session, MediaAudio, edited.a2dp != 0 ? 1 : 0);
    written.push_back(MediaAudio);
    // Empty lines around this note, where the other notes have " ": deliberate, the log reads so.
    log.Print("%s", "");
    log.Print(" Change Media Audio setting.");
    log.Print(" Need to reset the device to take effect.");
    log.Print("%s", "");
  }
  return Writes::Done;
}

}  // namespace

SettingResult RunSetting(DeviceSession& session, ui::DialogHost& host, const StopBeforeWrite& stop) {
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

  DebugOutput debug_output(session);
  TurnOnDebugOutput(session, debug_output);
  const std::optional<ParameterBlock> as_read = ReadSettings(session, debug_output);
  if (as_read) {
    debug_output.TurnOffIfTalking();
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
  } else {
    switch (WriteChanges(session, *as_read, dialog.Values(), result.written, stop)) {
      case Writes::Done:
        LogBlankFramed(log, " Set parameters successfully");
        result.outcome = SettingOutcome::Written;
        break;
      case Writes::Failed:
        result.outcome = SettingOutcome::WriteFailed;
        break;
      case Writes::Stopped:
        // Nothing written yet: as though the dialog had been cancelled. After a write, the log's lines say
        // which were written, and the caller says it stopped.
        if (result.written.empty()) {
          LogBlankFramed(log, " Set parameters cancelled");
          result.outcome = SettingOutcome::Cancelled;
        } else {
          result.outcome = SettingOutcome::Stopped;
        }
        break;
    }
  }
  session.Link().ClosePort();
  return result;
}

}  // namespace tolvarine
