#pragma once

namespace tolvarine::cli {

// tolvarine-cli's exit codes, as its --help lists them.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailed = 1;  // the command failed, or Check Device did not find the box
inline constexpr int kExitUsage = 2;
inline constexpr int kExitCancelled =
    3;  // a dialog was answered with Cancel, or Ctrl-C came before the erase
// Stopped by the user after the update had erased the box (the shell's code for a program ended by Ctrl-C).
inline constexpr int kExitInterrupted = 130;

}  // namespace tolvarine::cli
