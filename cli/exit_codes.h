#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tolvarine::cli {

// tolvarine-cli's exit codes. kExitCodes below is what --help and docs/cli.md list.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailed = 1;  // the command failed, or Check Device did not find the box
inline constexpr int kExitUsage = 2;
inline constexpr int kExitCancelled =
    3;  // a dialog was answered with Cancel, or Ctrl-C came before the erase
// doctor: there are ports the box may be on, and none of them is usable: none opens for this user, or
// another program has it open.
inline constexpr int kExitNoPortUsable = 4;
// doctor: there is no port the box may be on.
inline constexpr int kExitNoPort = 5;
// Stopped by the user after the update had erased the box (the shell's code for a program ended by Ctrl-C).
inline constexpr int kExitInterrupted = 130;

struct ExitCodeMeaning {
  int code;
  std::string_view meaning;
};

inline constexpr std::array<ExitCodeMeaning, 7> kExitCodes{{
    {kExitSuccess, "success (check: the box was found and its firmware version read)"},
    {kExitFailed, "the command failed, or the box was not found"},
    {kExitUsage, "usage error"},
    {kExitCancelled, "cancelled"},
    {kExitNoPortUsable, "doctor: no port the box may be on is usable"},
    {kExitNoPort, "doctor: no port the box may be on is present"},
    {kExitInterrupted, "update stopped after the erase"},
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
