#include "trace/debug_trace_command.h"

#include <cstddef>

#include "link/debug_output.h"
#include "link/device_session.h"
#include "link/port_not_ready.h"
#include "platform/native_file.h"
#include "platform/utf8_path.h"
#include "trace/trace_capture_dialog.h"

namespace tolvarine {
namespace {

// The reply to "/d" is the start of the debug output; this much of it within the reader's patience shows
// that the output is running.
constexpr std::size_t kDebugReplyAsked = 60;
constexpr std::size_t kDebugReplyEnough = 40;

// How a capture that reached its dialog ended.
TraceOutcome OutcomeOf(const TraceCaptureDialog& dialog) {
  if (!dialog.FileOpened()) {
    return TraceOutcome::FileNotCreated;
  }
  return dialog.WriteError() ? TraceOutcome::FileShort : TraceOutcome::Captured;
}

}  // namespace

TraceResult RunDebugTrace(DeviceSession& session, ui::DialogHost& host, const TraceDestination& destination) {
  MessageLog& log = session.Log();
  log.Print(" Click on \"Debug Trace\"");
  if (!session.Link().OpenDevicePort()) {
    ReportPortNotReady(log);
    return {.outcome = TraceOutcome::PortNotReady, .file = destination.file};
  }

  // A failure to write "/d" is logged and recorded, and the command goes on.
  DebugOutput debug_output(session);
  debug_output.TurnOn();
  if (session.Channel().ReadReply(kDebugReplyAsked) >= kDebugReplyEnough) {
    log.Print(" Debug port opened.");
  } else {
    debug_output.TurnOffByExchange();
    log.Print(" Enable Debug port.");
  }

  TraceCaptureDialog dialog(host);
  dialog.StorePort(session.Link().OpenPortOrNull());
  dialog.StoreLog(&log);
  dialog.StoreDestination(destination.file, destination.tap, destination.fallback_folder);
  dialog.DoModal();
  // Normally done by the dialog's own stop; a modal run that came back any other way must not leave the
  // reader on a port that is about to be written to and closed.
  dialog.StopCapture();

  debug_output.TurnOff();
  session.Link().ClosePort();
  log.Print(" Log %lld bytes of Trace", static_cast<long long>(dialog.CapturedCount()));
  log.Print(" ");
  TraceResult result{.outcome = OutcomeOf(dialog),
                     .file = dialog.FilePath(),
                     .bytes = dialog.CapturedCount(),
                     .bytes_in_file = dialog.BytesInFile(),
                     .write_error = dialog.WriteError()};
  // A file that could not take every byte is a failure, said with what it does hold; the reason first, as a
  // line is cut at its length limit.
  if (result.outcome == TraceOutcome::FileShort) {
    log.Print(" Only %lld of these bytes reached the trace file (%s): %s !!!!",
              static_cast<long long>(result.bytes_in_file), result.write_error.message().c_str(),
              platform::FullPathText(platform::PathFromUtf8(result.file)).c_str());
  }
  return result;
}

}  // namespace tolvarine
