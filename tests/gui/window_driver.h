#pragma once

// What the Windows pass's window drivers (main_window_check, update_hold_check) do to tolvarine.exe from
// outside, as its user would: find its windows, wait out a command, click, and read the message log through
// the window menu's "Copy messages" (a list's lines cannot be read from another process).
#include <windows.h>

#include <cstdio>
#include <string>

namespace tolvarine::window_driver {

inline constexpr int kCheckDeviceButton = 1001;
inline constexpr int kUpdateFirmwareButton = 1002;
inline constexpr int kDebugTraceButton = 1005;
inline constexpr int kSettingButton = 1014;
inline constexpr WPARAM kCopyMessagesCommand = 0x0020;
// Long enough for a whole update on a busy machine; only a fault waits this long.
inline constexpr DWORD kPatienceMs = 300000;

inline HWND WaitForWindow(const wchar_t* title) {
  for (DWORD waited = 0; waited < kPatienceMs; waited += 100) {
    if (HWND window = FindWindowW(nullptr, title)) {
      return window;
    }
    Sleep(100);
  }
  return nullptr;
}

// A command's buttons are greyed until it has ended.
inline bool WaitUntilEnabled(HWND button) {
  for (DWORD waited = 0; waited < kPatienceMs; waited += 50) {
    if (IsWindowEnabled(button) != 0) {
      return true;
    }
    Sleep(50);
  }
  return false;
}

// Sent, not posted: returns once the window has taken the click (the command itself runs on).
inline bool Click(HWND button) {
  DWORD_PTR ignored = 0;
  return SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_NORMAL, kPatienceMs, &ignored) != 0;
}

inline std::string ClipboardText() {
  std::string text;
  if (OpenClipboard(nullptr) == 0) {
    return text;
  }
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
      const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
      text.assign(static_cast<std::size_t>(bytes > 0 ? bytes : 1), '\0');
      WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), bytes, nullptr, nullptr);
      text.resize(text.size() - 1);
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

// The message log as "Copy messages" puts it on the clipboard; empty when the window did not take the
// command. The clipboard is emptied first: a window that ignores the command (it does while a command runs)
// would otherwise leave an earlier copy to be read as this one.
inline std::string CopiedMessages(HWND window) {
  if (OpenClipboard(nullptr) != 0) {
    EmptyClipboard();
    CloseClipboard();
  }
  DWORD_PTR ignored = 0;
  if (SendMessageTimeoutW(window, WM_SYSCOMMAND, kCopyMessagesCommand, 0, SMTO_NORMAL, kPatienceMs,
                          &ignored) == 0) {
    return {};
  }
  return ClipboardText();
}

// Prints each line of the copied log behind "line: ", without the clipboard's carriage returns.
inline void PrintLines(const std::string& lines) {
  for (std::size_t start = 0; start < lines.size();) {
    std::size_t end = lines.find('\n', start);
    end = end == std::string::npos ? lines.size() : end;
    std::string line = lines.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    std::printf("line: %s\n", line.c_str());
    start = end + 1;
  }
}

}  // namespace tolvarine::window_driver
