#include "cli/terminal.h"

#include <windows.h>

#include <array>
#include <atomic>

namespace tolvarine::cli {
namespace {

// The console calls its handler on a thread of its own, with nothing but a global to reach.
std::atomic<bool> interrupted{false};

BOOL WINAPI OnConsoleControl(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
    interrupted = true;
    return TRUE;
  }
  return FALSE;
}

HANDLE StandardHandle(StandardStream stream) {
  return ::GetStdHandle(stream == StandardStream::Input ? STD_INPUT_HANDLE : STD_ERROR_HANDLE);
}

// Takes the console's pending input events; true when Enter was pressed among them.
bool TakeEnter(HANDLE input) {
  std::array<INPUT_RECORD, 64> events{};
  DWORD count = 0;
  if (::ReadConsoleInputW(input, events.data(), static_cast<DWORD>(events.size()), &count) == 0) {
    return true;  // the input is gone: as at the end of a file
  }
  for (DWORD i = 0; i < count; ++i) {
    const INPUT_RECORD& event = events[i];
    if (event.EventType == KEY_EVENT && event.Event.KeyEvent.bKeyDown != 0 &&
        event.Event.KeyEvent.wVirtualKeyCode == VK_RETURN) {
      return true;
    }
  }
  return false;
}

}  // namespace

struct InterruptCatcher::Previous {};

bool IsTerminal(StandardStream stream) {
  DWORD mode = 0;
  return ::GetConsoleMode(StandardHandle(stream), &mode) != 0;
}

LineRedrawMode::LineRedrawMode() {
  const HANDLE error = StandardHandle(StandardStream::Error);
  DWORD mode = 0;
  if (::GetConsoleMode(error, &mode) == 0) {
    return;
  }
  if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0) {
    return;
  }
  // Consoles before Windows 10 refuse the mode; they show the sequences as text, so they get none.
  if (::SetConsoleMode(error, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) == 0) {
    redraw_ = LineRedraw::CarriageReturn;
    return;
  }
  put_back_ = [error, mode] { ::SetConsoleMode(error, mode); };
}

bool LineEntered(bool terminal, std::chrono::milliseconds wait) {
  const ULONGLONG end = ::GetTickCount64() + static_cast<ULONGLONG>(wait.count());
  if (!terminal) {
    ::Sleep(static_cast<DWORD>(wait.count()));
    return false;
  }
  const HANDLE input = StandardHandle(StandardStream::Input);
  for (;;) {
    const ULONGLONG now = ::GetTickCount64();
    if (now >= end) {
      return false;
    }
    // The console's input handle is signalled by any event (keys, mouse, focus); only Enter ends the wait.
    if (::WaitForSingleObject(input, static_cast<DWORD>(end - now)) != WAIT_OBJECT_0) {
      return false;
    }
    if (TakeEnter(input)) {
      return true;
    }
  }
}

InterruptCatcher::InterruptCatcher() {
  interrupted = false;
  ::SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

InterruptCatcher::~InterruptCatcher() {
  ::SetConsoleCtrlHandler(OnConsoleControl, FALSE);
}

bool InterruptCatcher::Caught() {
  return interrupted;
}

}  // namespace tolvarine::cli
