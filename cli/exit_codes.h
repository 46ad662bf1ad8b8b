#pragma once

#include <array>
#include <cstddef>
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
// doctor: there are ports the box may be on, and none of them is usable: none opens for this user, or
// another program has it open.
inline constexpr int kExitNoPortUsable = 4;
// doctor: there is no port the box may be on.
inline constexpr int kExitNoPort = 5;
// Stopped by a signal part way: the update after its erase, the settings between two writes. The shell's
// code for a program ended by Ctrl-C, whichever signal it was; a signal never ends the program any other way.
inline constexpr int kExitInterrupted = 130;
// A fault of the program's own (an exception where none belongs), said on standard error.
inline constexpr int kExitInternal = platform::kExitInternalError;

struct ExitCodeMeaning {
  int code;
  std::string_view meaning;
};

inline constexpr std::array<ExitCodeMeaning, 8> kExitCodes{{
    {kExitSuccess, "success (check: the box was found and its firmware version read)"},
    {kExitFailed, "the command failed, or the box was not found"},
    {kExitUsage, "usage error"},
    {kExitCancelled, "cancelled: nothing was changed on the box"},
    {kExitNoPortUsable, "doctor: no port the box may be on is usable"},
    {kExitNoPort, "doctor: no port the box may be on is present"},
    {kExitInternal, "internal error of the program"},
    {kExitInterrupted, "stopped part way by a signal (update after the erase, settings between writes)"},
}};

// No code has two meanings.
constexpr bool EachCodeListedOnce() {
  for (std::size_t i = 0; i < kExitCodes.size(); ++i) {
    for (std::size_t j = i + 1; j < kExitCodes.size(); ++j) {
      if (kExitCodes[i].code == kExitCodes[j].code) {
        return false;
      }
    }
  }
  return true;
}
static_assert(EachCodeListedOnce());

// The "Exit codes:" block that ends every --help, made from kExitCodes.
std::string ExitCodesFooter();

}  // namespace tolvarine::cli
