// update_hold_check: drives a running tolvarine.exe through a firmware update from outside, for the Windows
// pass, while the script holds the window's title bar: waits for the main window, runs Check Device, starts
// Update Firmware and confirms its warning, then waits for the result, confirms it, and prints the message
// list (copied through the window menu's "Copy messages") line by line before closing the window. Exit code 0
// when all of that could be done.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kCheckDeviceButton = 1001;
constexpr int kUpdateFirmwareButton = 1002;
constexpr int kUpdateWarningOkButton = 1046;
constexpr int kResultOkButton = 1;
constexpr WPARAM kCopyMessagesCommand = 0x0020;
constexpr DWORD kPatienceMs = 300000;

HWND WaitForWindow(const wchar_t* title) {
  for (DWORD waited = 0; waited < kPatienceMs; waited += 100) {
    if (HWND window = FindWindowW(nullptr, title)) {
      return window;
    }
    Sleep(100);
  }
  return nullptr;
}

// A command's buttons are greyed until it has ended.
bool WaitUntilEnabled(HWND button) {
  for (DWORD waited = 0; waited < kPatienceMs; waited += 50) {
    if (IsWindowEnabled(button) != 0) {
      return true;
    }
    Sleep(50);
  }
  return false;
}

bool Click(HWND button) {
  DWORD_PTR ignored = 0;
  return SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_NORMAL, kPatienceMs, &ignored) != 0;
}

std::string ClipboardText() {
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

int Fail(const char* what) {
  std::puts(what);
  return 1;
}

}  // namespace

int main() {
  HWND window = WaitForWindow(L"Tolvarine Utility Version: 7.04");
  if (window == nullptr) {
    return Fail("no main window");
  }
  if (!Click(GetDlgItem(window, kCheckDeviceButton)) ||
      !WaitUntilEnabled(GetDlgItem(window, kCheckDeviceButton))) {
    return Fail("Check Device did not end");
  }
  // Posted: the warning runs modally inside the main window's loop.
  PostMessageW(GetDlgItem(window, kUpdateFirmwareButton), BM_CLICK, 0, 0);
  HWND warning = WaitForWindow(L"Firmware Update");
  if (warning == nullptr || !Click(GetDlgItem(warning, kUpdateWarningOkButton))) {
    return Fail("no update warning to confirm");
  }
  std::puts("update started");
  std::fflush(stdout);
  HWND result = WaitForWindow(L"Firmware Update Result");
  if (result == nullptr || !Click(GetDlgItem(result, kResultOkButton))) {
    return Fail("no update result to confirm");
  }
  if (!WaitUntilEnabled(GetDlgItem(window, kUpdateFirmwareButton))) {
    return Fail("the update did not end");
  }
  DWORD_PTR ignored = 0;
  if (SendMessageTimeoutW(window, WM_SYSCOMMAND, kCopyMessagesCommand, 0, SMTO_NORMAL, kPatienceMs,
                          &ignored) == 0) {
    return Fail("Copy messages did not end");
  }
  const std::string lines = ClipboardText();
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
  PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  return 0;
}
