// main_window_check [--trace]: drives a running tolvarine.exe from outside, as its user would, for the
// Windows pass. Waits for the main window by its title, clicks Check Device (with --trace, then Debug Trace,
// lets the capture run for two seconds and clicks its OK), copies the message list with the window menu's
// "Copy messages" and prints it from the clipboard (a list's lines cannot be read from another process),
// prints which command buttons are shown, then closes the window. Exit code 0 when all of that could be done.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kCheckDeviceButton = 1001;
constexpr int kUpdateFirmwareButton = 1002;
constexpr WPARAM kCopyMessagesCommand = 0x0020;
constexpr int kDebugTraceButton = 1005;
constexpr int kSettingButton = 1014;
constexpr DWORD kCommandTimeoutMs = 120000;

HWND WaitForWindow(const wchar_t* title) {
  for (int attempt = 0; attempt < 600; ++attempt) {
    if (HWND window = FindWindowW(nullptr, title)) {
      return window;
    }
    Sleep(100);
  }
  return nullptr;
}

bool WaitUntilEnabled(HWND button) {
  for (DWORD waited = 0; waited < kCommandTimeoutMs; waited += 50) {
    if (IsWindowEnabled(button) != 0) {
      return true;
    }
    Sleep(50);
  }
  return false;
}

std::string Utf8(const wchar_t* text) {
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string converted(static_cast<std::size_t>(bytes > 0 ? bytes : 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, converted.data(), bytes, nullptr, nullptr);
  converted.resize(converted.size() - 1);
  return converted;
}

std::string ClipboardText() {
  std::string text;
  if (OpenClipboard(nullptr) == 0) {
    return text;
  }
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = Utf8(wide);
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

// The message list's text once the log holds a line containing `last` (a command's final line), or empty when
// it does not within the command time-out. Copy messages is ignored while a command runs, so it is asked
// again.
std::string MessagesEndingWith(HWND window, const char* last) {
  for (DWORD waited = 0; waited < kCommandTimeoutMs; waited += 200) {
    DWORD_PTR ignored = 0;
    if (SendMessageTimeoutW(window, WM_SYSCOMMAND, kCopyMessagesCommand, 0, SMTO_NORMAL, kCommandTimeoutMs,
                            &ignored) != 0) {
      std::string lines = ClipboardText();
      if (lines.find(last) != std::string::npos) {
        return lines;
      }
    }
    Sleep(200);
  }
  return {};
}

// Starts Debug Trace, lets the capture run and stops it with the capture dialog's OK; false when the dialog
// never showed.
bool RunTrace(HWND window) {
  HWND button = GetDlgItem(window, kDebugTraceButton);
  // A button greyed while the command before it finishes would ignore the click.
  if (!WaitUntilEnabled(button)) {
    return false;
  }
  // Posted: the capture dialog runs until it is dismissed.
  PostMessageW(button, BM_CLICK, 0, 0);
  HWND capture = WaitForWindow(L"Debug Trace");
  if (capture == nullptr) {
    return false;
  }
  Sleep(2000);
  PostMessageW(GetDlgItem(capture, IDOK), BM_CLICK, 0, 0);
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  const bool trace = argc > 1 && std::strcmp(argv[1], "--trace") == 0;
  HWND window = WaitForWindow(L"Tolvarine Utility Version: 7.04");
  if (window == nullptr) {
    std::puts("no window titled \"Tolvarine Utility Version: 7.04\"");
    return 1;
  }
  std::puts("main window: Tolvarine Utility Version: 7.04");
  DWORD_PTR ignored = 0;
  // The command runs on its own thread: the click returns at once, and the button is greyed until the
  // command has ended.
  if (SendMessageTimeoutW(GetDlgItem(window, kCheckDeviceButton), BM_CLICK, 0, 0, SMTO_NORMAL,
                          kCommandTimeoutMs, &ignored) == 0 ||
      !WaitUntilEnabled(GetDlgItem(window, kCheckDeviceButton))) {
    std::puts("Check Device did not end");
    return 1;
  }
  std::string lines = MessagesEndingWith(window, "Device Firmware Version");
  if (!lines.empty() && trace) {
    if (!RunTrace(window)) {
      std::puts("Debug Trace showed no capture dialog");
      return 1;
    }
    lines = MessagesEndingWith(window, "bytes of Trace");
  }
  if (lines.empty()) {
    std::puts("the command's last line never came");
    return 1;
  }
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
  for (const int id : {kUpdateFirmwareButton, kSettingButton, kDebugTraceButton}) {
    std::printf("button %d: %s\n", id, IsWindowVisible(GetDlgItem(window, id)) != 0 ? "shown" : "hidden");
  }
  PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  return 0;
}
