#pragma once

#include <cstdint>

// What the page's Web Serial ports (web/page/serial.js) answer, as numbers. The page's script takes them from
// the constants module the build writes (tools/write_page_constants.cpp), by these names.
namespace tolvarine::platform::web {

// The name that opens the port the user picks in the browser's chooser.
inline constexpr const char* kChosenPortName = "Chosen port";

// How an open failed, as the page answers it.
enum class OpenFailure : int {
  NotFound = -1,  // no such port, or the user chose none
  Busy = -2,      // another program holds it
  Failed = -3,
};

// How opening a port again at another rate ended, as the page answers it.
enum class ReopenOutcome : int {
  Reopened = 0,
  Lost = -1,  // the port is gone or would not open again: it is closed
};

// A read's or write's outcome: the count in the low 24 bits, the end above them.
enum class TransferEnd : std::uint32_t { Ok = 0, Cancelled = 1, Disconnected = 2, Failed = 3, TimedOut = 4 };
inline constexpr unsigned kTransferEndShift = 24;
inline constexpr std::uint32_t kTransferCountMask = (std::uint32_t{1} << kTransferEndShift) - 1;

}  // namespace tolvarine::platform::web
