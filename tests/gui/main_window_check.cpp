// main_window_check [--trace]: drives a running tolvarine.exe from outside, as its user would, for the
// Windows pass. Waits for the main window by its title, clicks Check Device (with --trace, then Debug Trace,
// lets the capture run for two seconds and clicks its OK), prints the message log, prints which command
// buttons are shown, then closes the window. Exit code 0 when all of that could be done.
#include <cstring>

#include "window_driver.h"

namespace {

using namespace tolvarine::window_driver;

// The message log once it holds a line containing `last` (a command's final line), or empty when it does not
// in time. Copy messages is ignored while a command runs, so it is asked again.
std::string MessagesEndingWith(HWND window, const char* last) {
  for (DWORD waited = 0; waited < kPatienceMs; waited += 200) {
    std::string lines = CopiedMessages(window);
    if (lines.find(last) != std::string::npos) {
      return lines;
    }
    Sleep(200);
  }
  return {};
}

// Starts Debug Trace, lets the capture run and stops it with the capture dialog's OK; false when the dialog
// never showed.
bool RunTrace(HWND window) {
  HWND button = GetDlgItem(window, kDebugTraceButton);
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
  // The command runs on its own thread: the click returns at once, and the button is greyed until the
  // command has ended.
  if (!Click(GetDlgItem(window, kCheckDeviceButton)) ||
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
  PrintLines(lines);
  for (const int id : {kUpdateFirmwareButton, kSettingButton, kDebugTraceButton}) {
    std::printf("button %d: %s\n", id, IsWindowVisible(GetDlgItem(window, id)) != 0 ? "shown" : "hidden");
  }
  PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  return 0;
}
