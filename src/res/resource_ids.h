#pragma once

namespace tolvarine {

// Resources of the program's shell: the main window, the About box, the program icon.
inline constexpr int kAboutBoxTemplate = 100;
inline constexpr int kAboutMenuString = 101;
inline constexpr int kMainDialogTemplate = 102;
inline constexpr int kCopyMessagesMenuString = 103;
inline constexpr int kMainIcon = 128;

// The main window's controls.
inline constexpr int kCloseButton = 2;
inline constexpr int kCheckDeviceButton = 1001;
inline constexpr int kUpdateFirmwareButton = 1002;
inline constexpr int kMessageList = 1004;
inline constexpr int kDebugTraceButton = 1005;
inline constexpr int kSetEecOffButton = 1006;
inline constexpr int kOffHookButton = 1007;
inline constexpr int kOnHookButton = 1008;
inline constexpr int kResetDmaButton = 1009;
// Under the list, shown only while a firmware update writes the flash.
inline constexpr int kFlashProgress = 1010;
inline constexpr int kSettingButton = 1014;

}  // namespace tolvarine
