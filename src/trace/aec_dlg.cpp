#include "trace/aec_dlg.h"

#include <chrono>
#include <cstddef>
#include <span>

#include "link/device_command.h"
#include "platform/serial_port.h"
#include "trace/trace_ids.h"
#include "trace/trace_template.h"

namespace tolvarine {
namespace {

constexpr std::chrono::milliseconds kWriteWait{500};

// The dialog's own "/d": written straight to the port, its outcome neither reported nor recorded.
void RequestDebugOutput(platform::SerialPort& port) {
  FrameBuffer frame{};
  const std::size_t length = BuildFrame(DeviceCommand::DebugOn, {}, frame);
  port.Write(std::span(frame.data(), length), kWriteWait);
}

}  // namespace

AecDlg::AecDlg(ui::DialogHost& host) : ui::Dialog(host, AecDlgTemplate()) {}

AecDlg::~AecDlg() {
  StopCapture();
}

void AecDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::Dialog::DoDataExchange(dx);
  ui::DdxControl(dx, kTraceMessageText, m_result_text);
  ui::DdxText(dx, kTraceMessageText, m_message);
}

bool AecDlg::OnInitDialog() {
  if (!ui::Dialog::OnInitDialog()) {
    return false;
  }
  m_capture = {.port = m_port, .file = nullptr, .count = 0, .tap = &m_tap};
  m_log_count = 0;
  if (!m_file.Create(m_path)) {
    ShowMessage(kCannotOpenText);
    return true;
  }
  m_file.WriteBanner();
  ShowMessage(kStartedText);
  if (m_capture.port == nullptr) {
    return true;
  }
  RequestDebugOutput(*m_capture.port);
  m_capture.file = &m_file;
  // A thread that cannot start leaves the file with the banner alone; nothing tells the user.
  reader_.Start(m_capture);
  return true;
}

void AecDlg::ShowMessage(const char* text) {
  m_message = text;
  m_result_text.SetText(m_message);
}

void AecDlg::StopCapture() {
  reader_.Stop();
  m_log_count = m_capture.count;
  m_file.Close();
}

// OK, Enter (OK is the default button), Escape and the close box all come here or to OnCancel.
void AecDlg::OnOK() {
  StopCapture();
  EndDialog(ui::IDOK);
}

// The same handling as OK, to the result: nobody tells the two apart.
void AecDlg::OnCancel() {
  OnOK();
}

}  // namespace tolvarine
