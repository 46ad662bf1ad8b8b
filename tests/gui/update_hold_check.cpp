// update_hold_check: drives a running tolvarine.exe through a firmware update from outside, for the Windows
// pass, while the script holds the window's title bar: waits for the main window, runs Check Device, starts
// Update Firmware and confirms its warning, then waits for the result, confirms it, and prints the message
// log line by line before closing the window. Exit code 0 when all of that could be done.
#include "window_driver.h"

namespace {

using namespace tolvarine::window_driver;

constexpr int kUpdateWarningOkButton = 1046;
constexpr int kResultOkButton = 1;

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
  const std::string lines = CopiedMessages(window);
  if (lines.empty()) {
    return Fail("Copy messages did not end");
  }
  PrintLines(lines);
  PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  return 0;
}
