#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "trace/capture_block.h"
#include "trace/trace_file.h"
#include "trace/trace_reader.h"
#include "ui/dialog.h"

namespace tolvarine {

namespace platform {
class SerialPort;
}

// The capture dialog "Debug Trace": opening it creates the trace file, writes the banner, asks the box for
// its debug output once more and starts the reader thread; OK, Enter, Escape and the close box all stop the
// capture alike and end the dialog. The caller stores the open port before the modal run and reads the
// captured count after it; the port stays open throughout.
class AecDlg : public ui::Dialog {
 public:
  static constexpr const char* kStartedText =
      "Debug trace logging is started and stored in \"Tolvarine.trace\". Press OK to stop.";
  static constexpr const char* kCannotOpenText =
      "Can't open trace file :\"Tolvarine.trace\". Press OK to exit.";

  explicit AecDlg(ui::DialogHost& host);
  ~AecDlg() override;

  // The port to capture from; null opens the file but reads nothing.
  void StorePort(platform::SerialPort* port) { m_port = port; }
  // Where the capture goes instead of "Tolvarine.trace" in the current directory, and who watches it live
  // (called on the reader thread). The dialog's text names the usual file all the same.
  void StoreDestination(std::string path, CaptureTap tap) {
    m_path = std::move(path);
    m_tap = std::move(tap);
  }
  // Ends the reader (waiting for it), takes its count and closes the file. OK and Cancel do this; a caller
  // whose modal run came back without them calls it before touching the port again. Harmless when repeated.
  void StopCapture();

  // The bytes captured, banner not counted; 0 when no capture ran.
  [[nodiscard]] std::int64_t CapturedCount() const { return m_log_count; }
  [[nodiscard]] const std::string& MessageText() const { return m_message; }
  // Whether the reader thread is still reading; it ends on its own when a read fails.
  [[nodiscard]] bool ReaderRunning() const { return reader_.Running(); }

 protected:
  void DoDataExchange(ui::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void ShowMessage(const char* text);

  ui::Control m_result_text;
  std::string m_message;
  CaptureBlock m_capture;
  std::int64_t m_log_count = 0;
  platform::SerialPort* m_port = nullptr;
  std::string m_path = TraceFile::kName;
  CaptureTap m_tap;
  TraceFile m_file;
  // Last, so that it is destroyed first: the thread has ended before the block and the file go away.
  TraceReader reader_;
};

}  // namespace tolvarine
