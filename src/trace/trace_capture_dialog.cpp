#include "trace/trace_capture_dialog.h"

#include "link/debug_output.h"
#include "log/message_log.h"
#include "platform/native_file.h"
#include "platform/serial_port.h"
#include "platform/utf8_path.h"
#include "trace/trace_ids.h"
#include "trace/trace_template.h"

namespace tolvarine {

TraceCaptureDialog::TraceCaptureDialog(ui::DialogHost& host) : ui::Dialog(host, TraceCaptureTemplate()) {}

TraceCaptureDialog::~TraceCaptureDialog() {
  StopCapture();
}

void TraceCaptureDialog::DoDataExchange(ui::DataExchange& dx) {
  ui::Dialog::DoDataExchange(dx);
  ui::DdxControl(dx, kTraceMessageText, result_text_);
  ui::DdxText(dx, kTraceMessageText, message_);
}

bool TraceCaptureDialog::OnInitDialog() {
  if (!ui::Dialog::OnInitDialog()) {
    return false;
  }
  capture_ = {.port = port_, .file = nullptr, .count = 0, .tap = &tap_};
  log_count_ = 0;
  file_opened_ = file_.Create(platform::PathFromUtf8(path_));
  if (!file_opened_) {
    const std::error_code asked_for = file_.CreateError();
    file_opened_ = CreateInFallbackFolder();
    if (!file_opened_) {
      ReportNotCreated(platform::PathFromUtf8(path_), asked_for);
    }
  }
  if (!file_opened_) {
    ShowMessage(kCannotOpenText);
    return true;
  }
  file_.WriteBanner();
  ShowMessage(kStartedText);
  // The dialog's text names the file alone; the log says where it is, wherever the program was started.
  // Said now rather than when the capture ends: a capture may run for hours, and its file is read meanwhile.
  if (log_ != nullptr) {
    log_->Print(" Trace file: %s", platform::FullPathText(platform::PathFromUtf8(path_)).c_str());
  }
  if (capture_.port == nullptr) {
    return true;
  }
  DebugOutput::TurnOnUnrecorded(*capture_.port);
  capture_.file = &file_;
  // A thread that cannot start leaves the file with the banner alone; nothing tells the user.
  reader_.Start(capture_);
  return true;
}

bool TraceCaptureDialog::CreateInFallbackFolder() {
  if (!fallback_folder_) {
    return false;
  }
  const std::filesystem::path fallback = *fallback_folder_ / TraceFile::kName;
  if (!file_.Create(fallback)) {
    ReportNotCreated(fallback, file_.CreateError());
    return false;
  }
  path_ = platform::Utf8FromPath(fallback);
  file_moved_ = true;
  return true;
}

// The dialog's own text names the usual file and no reason; the log names the file the capture was to go
// into, in full, and the system's reason. The reason comes first: a line is cut at its length limit.
void TraceCaptureDialog::ReportNotCreated(const std::filesystem::path& file,
                                          const std::error_code& error) const {
  if (log_ != nullptr) {
    log_->Print(" The trace file cannot be created (%s): %s", error.message().c_str(),
                platform::FullPathText(file).c_str());
  }
}

void TraceCaptureDialog::ShowMessage(const char* text) {
  message_ = text;
  result_text_.SetText(message_);
}

void TraceCaptureDialog::StopCapture() {
  reader_.Stop();
  log_count_ = capture_.count;
  file_.Close();
}

// OK, Enter (OK is the default button), Escape and the close box all come here or to OnCancel.
void TraceCaptureDialog::OnOK() {
  StopCapture();
  EndDialog(ui::kIdOk);
}

// The same handling as OK, to the result: nobody tells the two apart.
void TraceCaptureDialog::OnCancel() {
  OnOK();
}

}  // namespace tolvarine
