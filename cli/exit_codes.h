#pragma once

namespace tolvarine::cli {

// tolvarine-cli's exit codes, as its --help lists them.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailed = 1;  // the command failed, or Check Device did not find the box
inline constexpr int kExitUsage = 2;
inline constexpr int kExitCancelled = 3;  // a dialog was answered with Cancel

}  // namespace tolvarine::cli
