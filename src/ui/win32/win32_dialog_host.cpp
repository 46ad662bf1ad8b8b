/*
 * Makes dialog windows and feeds them their messages on one thread. Modal loops and
 * ProcessEventsWhileBusy both pass messages through Dispatch, which finds the dialog a message
 * belongs to, drops input that dialog may not take, and offers it the rest before Windows' usual
 * dispatch. Work posted to the queue arrives as a message to a hidden window, so whichever loop is
 * running carries it out. The innermost running dialog owns new dialogs and the clipboard.
 */
#include "ui/win32/win32_dialog_host.h"

#include <algorithm>
#include <cstring>

#include "platform/windows/wide_text.h"
#include "ui/win32/win32_dialog_window.h"

namespace tolvarine::ui {
namespace {

// Both ranges include their ends. Mouse messages of the window frame, such as WM_NCLBUTTONDOWN
// (0x00A1), lie outside them, so a busy window can still be dragged by its caption.
bool IsUserInput(UINT message) {
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
         (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

// Windows' text on the clipboard ends its lines in CR LF.
std::wstring WithWindowsLineEnds(const std::string& text) {
  std::string converted;
  converted.reserve(text.size() + text.size() / 16);
  for (const char c : text) {
    // The bytes are UTF-8, where '\n' is never part of a longer character, so "a\nb" becomes
    // "a\r\nb" before it is widened.
    if (c == '\n') {
      converted += '\r';
    }
    converted += c;
  }
  return platform::windows::WideFromUtf8(converted);
}

constexpr UINT kRunPosted = WM_APP + 1;
constexpr wchar_t kQueueWindowClass[] = L"TolvarineUiQueue";

LRESULT CALLBACK QueueWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kRunPosted) {
    // The pointer is still null for messages that arrive while CreateWindowExW runs.
    if (auto* queue = reinterpret_cast<UiThreadQueue*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
      queue->RunPosted();
    }
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

HWND MakeQueueWindow(UiThreadQueue& queue) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = QueueWindowProc;
  window_class.hInstance = instance;
  window_class.lpszClassName = kQueueWindowClass;
  RegisterClassW(&window_class);  // fails harmlessly when a host made before has registered it
  HWND window =
      CreateWindowExW(0, kQueueWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
  if (window != nullptr) {
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&queue));
  }
  return window;
}

}  // namespace

Win32DialogHost::Win32DialogHost()
    : queue_([this] {
        if (queue_window_ != nullptr) {
          PostMessageW(queue_window_, kRunPosted, 0, 0);
        }
      }) {
  // The progress bar's class must be registered before a template names it, or the dialog manager
  // cannot make that dialog.
  const INITCOMMONCONTROLSEX controls{.dwSize = sizeof(INITCOMMONCONTROLSEX), .dwICC = ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  queue_window_ = MakeQueueWindow(queue_);
}

Win32DialogHost::~Win32DialogHost() {
  // The window keeps a bare pointer to queue_, so it goes before the members do.
  if (queue_window_ != nullptr) {
    DestroyWindow(queue_window_);
  }
}

std::unique_ptr<DialogWindow> Win32DialogHost::CreateDialogWindow(const DialogTemplate& dialog_template,
                                                                  DialogEvents& events) {
  // An application window has no owner, and neither has the first dialog; any other is owned by
  // the innermost running one, which RunModal then disables.
  HWND owner = dialog_template.style.app_window || open_.Top() == nullptr ? nullptr : open_.Top()->Handle();
  auto window = std::make_unique<Win32DialogWindow>(*this, dialog_template, events, owner);
  if (window->Handle() == nullptr) {
    return nullptr;
  }
  return window;
}

void Win32DialogHost::ProcessEventsWhileBusy() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
    if (message.message == WM_QUIT) {
      // Put back and left at once: reading on would fetch the same WM_QUIT again without end.
      PostQuitMessage(static_cast<int>(message.wParam));  // for the loop that owns it
      return;
    }
    Dispatch(message);
  }
}

void Win32DialogHost::SetClipboardText(const std::string& text) {
  // The clipboard needs an owner window, or it takes nothing: the innermost running dialog.
  HWND owner = open_.Top() != nullptr ? open_.Top()->Handle() : nullptr;
  if (owner == nullptr || OpenClipboard(owner) == 0) {
    return;
  }
  const std::wstring wide = WithWindowsLineEnds(text);
  // Room for the closing null as well: "ab" takes 3 units, 6 bytes.
  const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
  EmptyClipboard();
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    std::memcpy(GlobalLock(memory), wide.c_str(), bytes);
    GlobalUnlock(memory);
    if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
      GlobalFree(memory);  // still ours when the clipboard did not take it
    }
  }
  CloseClipboard();
}

void Win32DialogHost::Dispatch(MSG& message) {
  if (Win32DialogWindow* dialog = DialogOf(message.hwnd)) {
    // Dropped, not kept for later: it would start a command once this one ends. A window under a modal
    // dialog is disabled and takes no input either.
    if ((dialog->IsBusy() || IsWindowEnabled(dialog->Handle()) == 0) && IsUserInput(message.message)) {
      return;
    }
    // The dialog goes first, since IsDialogMessageW would turn Enter and Escape into commands of
    // its own.
    if (dialog->TranslateDialogKey(message) || IsDialogMessageW(dialog->Handle(), &message) != 0) {
      return;
    }
  }
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

Win32DialogWindow* Win32DialogHost::DialogOf(HWND window) const {
  if (window == nullptr) {
    return nullptr;
  }
  // GA_ROOT climbs parents but not owners, so a control leads to its own dialog and never to the
  // dialog's owner.
  HWND top = GetAncestor(window, GA_ROOT);
  const auto found =
      std::ranges::find_if(windows_, [top](const Win32DialogWindow* w) { return w->Handle() == top; });
  return found != windows_.end() ? *found : nullptr;
}

}  // namespace tolvarine::ui
