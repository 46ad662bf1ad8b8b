#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/last_resort.h"

namespace tolvarine::cli {

// tolvarine-cli's exit codes. kExitCodes below is what --help and docs/cli.md list.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailed = 1;  // the command failed, or Check Device did not find the box
inline constexpr int kExitUsage = 2;
// A dialog was answered with Cancel, or a signal came before the command changed anything on the box.
inline constexpr int kExitCancelled = 3;
// Stopped by a signal part way: the update after its erase, the settings between two writes. The shell's
// code for a program ended by Ctrl-C, whichever signal it was; a signal never ends the program any other way.
inline constexpr int kExitInterrupted = 130;
// A fault of the program's own (an exception where none belongs), said on standard error.
inline constexpr int kExitInternal = platform::kExitInternalError;

struct ExitCodeMeaning {
  int code;
  std::string_view meaning;
};

inline constexpr std::array<ExitCodeMeaning, 6> kExitCodes{{
    {kExitSuccess, "success (check: the box was found and its firmware version read)"},
    {kExitFailed, "the command failed, or the box was not found"},
    {kExitUsage, "usage error"},
    {kExitCancelled, "cancelled: nothing was changed on the box"},
    {kExitInternal, "internal error of the program"},
    {kExitInterrupted, "stopped part way by a signal (update after the erase, settings between writes)"},
}};

// The "Exit codes:" block that ends every --help, made from kExitCodes.
std::string ExitCodesFooter();

}  // namespace tolvarine::cli
