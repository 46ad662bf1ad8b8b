#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "trace/capture_block.h"
#include "trace/trace_file.h"
#include "trace/trace_reader.h"
#include "ui/dialog.h"

namespace tolvarine {

class MessageLog;

namespace platform {
class SerialPort;
}

// The capture dialog "Debug Trace": opening it creates the trace file, writes the banner, asks the box for
// its debug output once more and starts the reader thread; OK, Enter, Escape and the close box all stop the
// capture alike and end the dialog. The caller stores the open port before the modal run and reads the
// captured count after it; the port stays open throughout.
class TraceCaptureDialog : public ui::Dialog {
 public:
  static constexpr const char* kStartedText =
      "Debug trace logging is started and stored in \"Tolvarine.trace\". Press OK to stop.";
  static constexpr const char* kCannotOpenText =
      "Can't open trace file :\"Tolvarine.trace\". Press OK to exit.";

  explicit TraceCaptureDialog(ui::DialogHost& host);
  ~TraceCaptureDialog() override;

  // The port to capture from; null opens the file but reads nothing.
  void StorePort(platform::SerialPort* port) { port_ = port; }
  // Where the dialog says, as the capture starts, the full path of the file it went into (the dialog's own
  // text names the usual file alone); null says it nowhere.
  void StoreLog(MessageLog* log) { log_ = log; }
  // Where the capture goes instead of "Tolvarine.trace" in the current directory, who watches it live
  // (called on the reader thread), and the folder that takes the usual file when `path` cannot be created.
  // The dialog's text names the usual file all the same. Paths are UTF-8.
  void StoreDestination(std::string path, CaptureTap tap,
                        std::optional<std::filesystem::path> fallback_folder = std::nullopt) {
    path_ = std::move(path);
    tap_ = std::move(tap);
    fallback_folder_ = std::move(fallback_folder);
  }
  // Ends the reader (waiting for it), takes its count and closes the file. OK and Cancel do this; a caller
  // whose modal run came back without them calls it before touching the port again. Harmless when repeated.
  void StopCapture();

  // The bytes captured, banner not counted; 0 when no capture ran.
  [[nodiscard]] std::int64_t CapturedCount() const { return log_count_; }
  [[nodiscard]] const std::string& MessageText() const { return message_; }
  // Whether the dialog opened the trace file, and so said the capture is started.
  [[nodiscard]] bool FileOpened() const { return file_opened_; }
  // The file the capture went into, and whether that is the fallback folder's instead of the one asked for.
  [[nodiscard]] const std::string& FilePath() const { return path_; }
  [[nodiscard]] bool FileMoved() const { return file_moved_; }
  // What of the capture reached the file, banner not counted, and the failure that stopped its writes (none
  // when every byte did): final once the capture has stopped.
  [[nodiscard]] std::int64_t BytesInFile() const { return file_.BytesInFile(); }
  [[nodiscard]] const std::error_code& WriteError() const { return file_.WriteError(); }
  // Whether the reader thread is still reading; it ends on its own when a read fails.
  [[nodiscard]] bool ReaderRunning() const { return reader_.Running(); }

 protected:
  void DoDataExchange(ui::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void ShowMessage(const char* text);
  // Creates the usual file in the fallback folder instead; false when there is none or it fails too.
  bool CreateInFallbackFolder();
  void ReportNotCreated(const std::filesystem::path& file, const std::error_code& error) const;

  ui::Control result_text_;
  std::string message_;
  CaptureBlock capture_;
  std::int64_t log_count_ = 0;
  platform::SerialPort* port_ = nullptr;
  MessageLog* log_ = nullptr;
  std::string path_ = TraceFile::kName;
  std::optional<std::filesystem::path> fallback_folder_;
  bool file_moved_ = false;
  bool file_opened_ = false;
  CaptureTap tap_;
  TraceFile file_;
  // Last, so that it is destroyed first: the thread has ended before the block and the file go away.
  TraceReader reader_;
};

}  // namespace tolvarine
