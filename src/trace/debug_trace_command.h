#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "trace/capture_block.h"
#include "trace/trace_file.h"

namespace tolvarine {

class DeviceSession;

namespace ui {
class DialogHost;
}

// Where a capture goes: the button's is "Tolvarine.trace" in the current directory; the command line may
// choose another file and watch the bytes as they come.
struct TraceDestination {
  std::string file = TraceFile::kName;
  CaptureTap tap;
  // Where the capture goes, under the usual name, when `file` cannot be created (a desktop program started in
  // a folder the user may not write to). Nothing: no second try.
  std::optional<std::filesystem::path> fallback_folder;
};

// How a Debug Trace run ended.
enum class TraceOutcome {
  PortNotReady,    // the box's port would not open: nothing was sent
  FileNotCreated,  // the capture dialog could not create the trace file, in either place
  FileShort,       // the capture ran, but the file lacks some of the box's bytes (a full disk, an I/O error)
  Captured,        // the capture ran, and the file holds all of it
};

// What a Debug Trace run came to, for callers that act on it; the user learns it from the log lines and the
// capture dialog.
struct TraceResult {
  TraceOutcome outcome = TraceOutcome::PortNotReady;
  std::string file;        // the file the capture went into (UTF-8; the fallback folder's full path when
                           // it moved there)
  std::int64_t bytes = 0;  // the box's bytes the capture received, banner not counted
  // How many of them reached the file, and why the rest did not (a full disk, an I/O error); none when all
  // did.
  std::int64_t bytes_in_file = 0;
  std::error_code write_error;

  // Whether the capture ran, with its file open, whatever reached the file.
  [[nodiscard]] bool CaptureRan() const {
    return outcome == TraceOutcome::FileShort || outcome == TraceOutcome::Captured;
  }
};

// Debug Trace: opens the box's port, switches its debug output on, runs the capture dialog until the user
// stops it, switches the output off, closes the port and logs how many bytes went into the trace file.
// Reports every step in the message log; a port that cannot be opened ends it before anything is sent.
TraceResult RunDebugTrace(DeviceSession& session, ui::DialogHost& host,
                          const TraceDestination& destination = {});

}  // namespace tolvarine
