#include "ui/win32/win32_dialog_window.h"

#include <algorithm>

#include "platform/windows/wide_text.h"
#include "ui/minimized_icon.h"
#include "ui/system_menu.h"
#include "ui/win32/dialog_template_image.h"
#include "ui/win32/list_box_lines.h"
#include "ui/win32/win32_dialog_host.h"

namespace tolvarine::ui {
namespace {

using platform::windows::Utf8FromWide;
using platform::windows::WideFromUtf8;

// Posted when a modal loop starts, so that the open hook runs inside it.
constexpr UINT kOpenedMessage = WM_APP + 1;
// Windows' own system commands start here (SC_SIZE is 0xF000); the dialog's menu entries must stay
// below to be told apart from them.
constexpr WPARAM kFirstWindowCommand = 0xF000;

std::string WindowText(HWND window) {
  // The reported length leaves out the closing null and may be larger than the text, so the buffer
  // gets one unit more and is then cut to what was copied: for "Close", 6 units, then 5.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return Utf8FromWide(text);
}

bool IsComboBox(ControlKind kind) {
  return kind == ControlKind::DropDown || kind == ControlKind::DropDownList;
}

// Where a control sits in the dialog's client area, in pixels.
RECT ClientRectOf(HWND control, HWND dialog) {
  RECT rect;
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

bool ControlKeeps(HWND focus, const MSG& message, LRESULT needs) {
  // The control is given the message itself, so it can answer for this very key rather than in
  // general.
  const LRESULT code = SendMessageW(focus, WM_GETDLGCODE, message.wParam, reinterpret_cast<LPARAM>(&message));
  return (code & needs) != 0;
}

}  // namespace

Win32DialogWindow::Win32DialogWindow(Win32DialogHost& host, const DialogTemplate& dialog_template,
                                     DialogEvents& events, HWND owner)
    : host_(host), template_(dialog_template), events_(events) {
  const DialogTemplateImage image(dialog_template);
  CreateDialogIndirectParamW(GetModuleHandleW(nullptr), static_cast<LPCDLGTEMPLATEW>(image.Data()), owner,
                             &Win32DialogWindow::DialogProc, reinterpret_cast<LPARAM>(this));
  if (window_ == nullptr) {
    return;
  }
  // The dialog manager makes the controls in template order, which is also their order among its children.
  HWND child = GetWindow(window_, GW_CHILD);
  for (const ControlTemplate& definition : template_.controls) {
    if (DialogTemplateImage::HasNameLabel(definition) && child != nullptr) {
      child = GetWindow(child, GW_HWNDNEXT);  // past the hidden label that names it
    }
    AddControl(definition, child);
    if (definition.kind == ControlKind::ListBox && child != nullptr) {
      ListBoxLines::SetUp(child);
    }
    child = child != nullptr ? GetWindow(child, GW_HWNDNEXT) : nullptr;
  }
  scroll_.Fit(window_);
  host_.windows_.push_back(this);
}

Win32DialogWindow::~Win32DialogWindow() {
  // Does nothing for a window that was never added.
  std::erase(host_.windows_, this);
  if (window_ != nullptr) {
    // Cut off first, because DestroyWindow sends messages of its own and DialogProc would pass
    // them to an object being destroyed.
    SetWindowLongPtrW(window_, DWLP_USER, 0);
    DestroyWindow(window_);
  }
}

HWND Win32DialogWindow::ControlHandle(int id) const {
  const Control* control = Find(id);
  return control != nullptr ? control->view : nullptr;
}

INT_PTR CALLBACK Win32DialogWindow::DialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    auto* self = reinterpret_cast<Win32DialogWindow*>(lparam);
    self->window_ = window;
    SetWindowLongPtrW(window, DWLP_USER, lparam);
    return FALSE;  // the dialog layer gives the focus when it has set the dialog up
  }
  // Null before WM_INITDIALOG, as for the WM_SETFONT that comes ahead of it, and again once the
  // destructor has cleared it; such messages get the default handling.
  auto* self = reinterpret_cast<Win32DialogWindow*>(GetWindowLongPtrW(window, DWLP_USER));
  return self != nullptr ? self->OnMessage(message, wparam, lparam) : FALSE;
}

INT_PTR Win32DialogWindow::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(wparam, lparam);
      return TRUE;
    case WM_SYSCOMMAND:
      return OnSysCommand(wparam) ? TRUE : FALSE;
    case WM_SETCURSOR:
      if (!busy_) {
        return FALSE;
      }
      SetCursor(LoadCursorA(nullptr, IDC_WAIT));
      SetWindowLongPtrW(window_, DWLP_MSGRESULT, TRUE);
      return TRUE;
    case WM_PAINT:
      if (IsIconic(window_) == 0 || icon_ == nullptr) {
        return FALSE;
      }
      PaintMinimized();
      return TRUE;
    case WM_QUERYDRAGICON:
      return reinterpret_cast<INT_PTR>(icon_);
    case WM_HELP:
      return TRUE;  // F1 reaches the dialog as a shortcut
    case WM_VSCROLL:
    case WM_MOUSEWHEEL:
      return scroll_.OnScroll(window_, message, wparam) ? TRUE : FALSE;
    case kOpenedMessage:
      if (host_.open_hook_) {
        host_.open_hook_(*this);
      }
      return TRUE;
    default:
      return FALSE;
  }
}

void Win32DialogWindow::OnCommand(WPARAM wparam, LPARAM lparam) {
  // Commands without a control come from the dialog manager's own handling of keys, which the host has
  // already given to the dialog.
  const Control* control = FindByHandle(reinterpret_cast<HWND>(lparam));
  if (control == nullptr) {
    return;
  }
  const int id = control->definition->id;
  const WORD code = HIWORD(wparam);
  const ControlKind kind = control->definition->kind;
  // The kind is checked along with the code because codes mean different things by control class:
  // 1 is LBN_SELCHANGE from a list box and CBN_SELCHANGE from a drop-down, but no click from a
  // button.
  if ((IsPushButton(kind) || kind == ControlKind::CheckBox) && code == BN_CLICKED) {
    events_.OnControlEvent(id, Notification::Clicked);
  } else if ((kind == ControlKind::ListBox && code == LBN_SELCHANGE) ||
             (IsComboBox(kind) && code == CBN_SELCHANGE)) {
    events_.OnControlEvent(id, Notification::SelectionChanged);
  }
}

bool Win32DialogWindow::OnSysCommand(WPARAM command) {
  // Close and the dialog's own entries go to the dialog; moving, minimising and restoring stay Windows'
  // business, busy or not.
  if ((command & 0xFFF0U) == static_cast<WPARAM>(kCloseCommand)) {
    events_.OnCloseBox();
    return true;
  }
  if (command < kFirstWindowCommand) {
    events_.OnSystemMenuCommand(static_cast<int>(command));
    return true;
  }
  return false;
}

void Win32DialogWindow::PaintMinimized() {
  PAINTSTRUCT paint;
  HDC context = BeginPaint(window_, &paint);
  SendMessageW(window_, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(context), 0);
  RECT client;
  GetClientRect(window_, &client);
  const IconOrigin origin = MinimizedIconOrigin(client.right - client.left, client.bottom - client.top,
                                                GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
  DrawIcon(context, origin.x, origin.y, icon_);
  EndPaint(window_, &paint);
}

void Win32DialogWindow::AddWindowMenuEntries() {
  const SystemMenu* menu = events_.WindowMenu();
  // FALSE asks for this window's own copy of the menu, so the entries appear on no other window.
  HMENU system_menu = GetSystemMenu(window_, FALSE);
  if (menu == nullptr || system_menu == nullptr) {
    return;
  }
  // Windows' menu has Move, Minimize and Close already; the dialog's own entries go after them.
  for (const MenuItem& item : menu->Items()) {
    if (item.separator) {
      AppendMenuW(system_menu, MF_SEPARATOR, 0, nullptr);
    } else if (static_cast<WPARAM>(item.command) < kFirstWindowCommand) {
      AppendMenuW(system_menu, MF_STRING, static_cast<UINT_PTR>(item.command),
                  WideFromUtf8(item.text).c_str());
    }
  }
}

bool Win32DialogWindow::TranslateDialogKey(const MSG& message) {
  if (message.message != WM_KEYDOWN) {
    return false;
  }
  HWND focus = GetFocus();
  // The high bit means the key is down, which makes the SHORT negative.
  const bool control = GetKeyState(VK_CONTROL) < 0;
  const bool alt = GetKeyState(VK_MENU) < 0;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const Control* focused = FindByHandle(focus);
  for (HWND parent = focus; focused == nullptr && parent != nullptr && parent != window_;
       parent = GetParent(parent)) {
    focused = FindByHandle(parent);  // the edit field of a drop-down belongs to the drop-down
  }
  const bool dropped = focused != nullptr && IsComboBox(focused->definition->kind) &&
                       SendMessageW(focused->view, CB_GETDROPPEDSTATE, 0, 0) != 0;
  switch (message.wParam) {
    case VK_RETURN:
    case VK_ESCAPE:
      // An open list keeps Enter and Escape to close itself, and a control that wants all keys
      // keeps them too. Shift is not looked at, so Shift+Enter counts as Enter.
      if (control || alt || dropped || (focus != nullptr && ControlKeeps(focus, message, DLGC_WANTALLKEYS))) {
        return false;
      }
      if (message.wParam == VK_RETURN) {
        events_.OnEnterKey();
      } else {
        events_.OnEscapeKey();
      }
      return true;
    case VK_F1:
      if (control || alt || shift) {
        return false;
      }
      events_.OnShortcut(Shortcut::Help);
      return true;
    case 'A':
    case 'C':
      // Edit fields answer with DLGC_HASSETSEL and so keep Ctrl+A and Ctrl+C for their own text.
      // Ctrl with Alt is left alone, as AltGr arrives that way. Letter keys come as capitals
      // whatever the Caps Lock state.
      if (!control || alt || shift || (focus != nullptr && ControlKeeps(focus, message, DLGC_HASSETSEL))) {
        return false;
      }
      events_.OnShortcut(message.wParam == 'A' ? Shortcut::SelectAll : Shortcut::Copy);
      return true;
    default:
      return false;
  }
}

int Win32DialogWindow::RunModal() {
  if (ended_) {
    return result_;
  }
  AddWindowMenuEntries();
  HWND owner = GetWindow(window_, GW_OWNER);
  const bool disable_owner = owner != nullptr && IsWindowEnabled(owner) != 0;
  if (disable_owner) {
    EnableWindow(owner, FALSE);
  }
  ShowWindow(window_, SW_SHOWNORMAL);
  if (const Control* focus = pending_focus_ != kNoControl ? Find(pending_focus_) : nullptr) {
    MoveFocusTo(focus->view);
  }
  scroll_.Opened(window_);
  host_.open_.Push(this);
  if (host_.open_hook_) {
    PostMessageW(window_, kOpenedMessage, 0, 0);
  }
  MSG message;
  while (!ended_) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got <= 0) {
      if (got == 0) {
        PostQuitMessage(static_cast<int>(message.wParam));  // for the loops outside this one
      }
      break;
    }
    host_.Dispatch(message);
    scroll_.FollowFocus(window_);
  }
  host_.open_.Pop(this);
  // The owner is enabled before this window goes, so that Windows activates it rather than another program.
  if (disable_owner) {
    EnableWindow(owner, TRUE);
  }
  ShowWindow(window_, SW_HIDE);
  return ended_ ? result_ : -1;
}

void Win32DialogWindow::EndModal(int result) {
  // Only marks the end: RunModal hides the window and returns once the handler that called this
  // has finished.
  ended_ = true;
  result_ = result;
  PostMessageW(window_, WM_NULL, 0, 0);  // wakes the modal loop if it waits
}

void Win32DialogWindow::SetCaption(const std::string& caption) {
  SetWindowTextW(window_, WideFromUtf8(caption).c_str());
}

std::string Win32DialogWindow::Caption() const {
  return WindowText(window_);
}

void Win32DialogWindow::SetIcon(int icon_id) {
  HINSTANCE module = GetModuleHandleW(nullptr);
  icon_ = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(icon_id), IMAGE_ICON,
                                        GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), LR_SHARED));
  auto* small_icon =
      static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(icon_id), IMAGE_ICON,
                                    GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small_icon));
}

void Win32DialogWindow::Minimize() {
  ShowWindow(window_, SW_MINIMIZE);
}

void Win32DialogWindow::WriteText(Control& control, const std::string& text) {
  SetWindowTextW(control.view, WideFromUtf8(text).c_str());
}

std::string Win32DialogWindow::ReadText(const Control& control) const {
  return WindowText(control.view);
}

void Win32DialogWindow::WriteCheck(Control& control, bool checked) {
  SendMessageW(control.view, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool Win32DialogWindow::ReadCheck(const Control& control) const {
  // An indeterminate box counts as not checked.
  return SendMessageW(control.view, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Win32DialogWindow::WriteEnabled(Control& control, bool enabled) {
  EnableWindow(control.view, enabled ? TRUE : FALSE);
}

bool Win32DialogWindow::ReadEnabled(const Control& control) const {
  return IsWindowEnabled(control.view) != 0;
}

void Win32DialogWindow::WriteVisible(Control& control, bool visible) {
  ShowWindow(control.view, visible ? SW_SHOWNA : SW_HIDE);
  if (visible && control.definition->kind == ControlKind::ProgressBar) {
    RevealProgress();
  }
}

void Win32DialogWindow::RevealProgress() {
  // The progress bars that show and the newest line of each list: what the user watches while a long
  // command runs, on a window cut to a small screen.
  RECT area{};
  for (const Control& control : Controls()) {
    RECT part{};
    if (control.definition->kind == ControlKind::ProgressBar && IsWindowVisible(control.view) != 0) {
      part = ClientRectOf(control.view, window_);
    } else if (control.definition->kind == ControlKind::ListBox) {
      const auto count = SendMessageW(control.view, LB_GETCOUNT, 0, 0);
      if (count <= 0 || SendMessageW(control.view, LB_GETITEMRECT, static_cast<WPARAM>(count - 1),
                                     reinterpret_cast<LPARAM>(&part)) == LB_ERR) {
        continue;
      }
      // An item below the list's last row is not drawn: the list's own bottom is as far as it shows.
      RECT list;
      GetClientRect(control.view, &list);
      part.bottom = std::min(part.bottom, list.bottom);
      part.top = std::min(part.top, part.bottom);
      MapWindowPoints(control.view, window_, reinterpret_cast<POINT*>(&part), 2);
    } else {
      continue;
    }
    UnionRect(&area, &area, &part);
  }
  scroll_.Reveal(window_, area);
}

bool Win32DialogWindow::ReadVisible(const Control& control) const {
  // The control's own flag: the dialog is still hidden while it is set up.
  return (GetWindowLongW(control.view, GWL_STYLE) & WS_VISIBLE) != 0;
}

void Win32DialogWindow::GiveFocus(Control& control) {
  if (IsWindowVisible(window_) == 0) {
    pending_focus_ = control.definition->id;  // given when the window shows: a hidden window cannot take it
    return;
  }
  MoveFocusTo(control.view);
}

void Win32DialogWindow::MoveFocusTo(HWND control) {
  // Through the dialog manager, which also moves the default button's frame.
  SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
}

int Win32DialogWindow::Focus() const {
  // Answers with what GiveFocus noted, so that a dialog reads back its own choice during setup.
  if (IsWindowVisible(window_) == 0) {
    return pending_focus_;
  }
  // Climbs from the focused window because the edit field inside a drop-down has the focus, while
  // only the drop-down is in the table.
  for (HWND focus = GetFocus(); focus != nullptr && focus != window_; focus = GetParent(focus)) {
    if (const Control* control = FindByHandle(focus)) {
      return control->definition->id;
    }
  }
  return kNoControl;
}

bool Win32DialogWindow::InsertLine(Control& list, int position, const std::string& text) {
  // At the dialog layer's position: the control's own sorting would follow the user's locale.
  const std::wstring wide = WideFromUtf8(text);
  const bool list_box = list.definition->kind == ControlKind::ListBox;
  if (SendMessageW(list.view, list_box ? LB_INSERTSTRING : CB_INSERTSTRING, static_cast<WPARAM>(position),
                   reinterpret_cast<LPARAM>(wide.c_str())) < 0) {
    return false;
  }
  if (list_box) {
    ListBoxLines::Fit(list.view, wide);
    if (ProgressShows()) {
      RevealProgress();
    }
  }
  return true;
}

int Win32DialogWindow::LineCount(const Control& list) const {
  const UINT count = list.definition->kind == ControlKind::ListBox ? LB_GETCOUNT : CB_GETCOUNT;
  return static_cast<int>(SendMessageW(list.view, count, 0, 0));
}

std::string Win32DialogWindow::LineText(const Control& list, int index) const {
  const bool list_box = list.definition->kind == ControlKind::ListBox;
  const auto length =
      SendMessageW(list.view, list_box ? LB_GETTEXTLEN : CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  // A bad index gives a length of -1, taken as 0: the buffer keeps one unit, the copy fails too,
  // and the result is an empty string.
  std::wstring text(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
  const auto copied = SendMessageW(list.view, list_box ? LB_GETTEXT : CB_GETLBTEXT,
                                   static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(std::max<LRESULT>(copied, 0)));
  return Utf8FromWide(text);
}

void Win32DialogWindow::WriteSelection(Control& list, int index) {
  const UINT select = list.definition->kind == ControlKind::ListBox ? LB_SETCURSEL : CB_SETCURSEL;
  // An index of -1 clears the selection, matching the -1 that ReadSelection gives for none.
  SendMessageW(list.view, select, static_cast<WPARAM>(index), 0);
}

int Win32DialogWindow::ReadSelection(const Control& list) const {
  const UINT selection = list.definition->kind == ControlKind::ListBox ? LB_GETCURSEL : CB_GETCURSEL;
  const LRESULT index = SendMessageW(list.view, selection, 0, 0);
  return index >= 0 ? static_cast<int>(index) : -1;
}

void Win32DialogWindow::MarkAllLines(Control& /*list*/) {
  // A list box without selection cannot show one; what a copy takes is the whole log anyway.
}

bool Win32DialogWindow::ScrollTo(Control& list, int index) {
  // The list scrolls no further than its last page allows, as Windows' list boxes do.
  return SendMessageW(list.view, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0) != LB_ERR;
}

int Win32DialogWindow::ReadTopIndex(const Control& list) const {
  return static_cast<int>(SendMessageW(list.view, LB_GETTOPINDEX, 0, 0));
}

void Win32DialogWindow::Repaint(Control& control) {
  // Paints what is already marked as out of date at once, without waiting for a message loop to
  // get to it.
  UpdateWindow(control.view);
}

void Win32DialogWindow::ShowProgress(Control& bar, ProgressSteps steps) {
  // The range goes first because the bar limits a position to its current range: with the default
  // 0 to 100, step 250 of 300 would stop at 100.
  SendMessageW(bar.view, PBM_SETRANGE32, 0, steps.total);
  SendMessageW(bar.view, PBM_SETPOS, static_cast<WPARAM>(steps.done), 0);
}

bool Win32DialogWindow::ProgressShows() const {
  return std::ranges::any_of(Controls(), [](const Control& c) {
    return c.definition->kind == ControlKind::ProgressBar && IsWindowVisible(c.view) != 0;
  });
}

void Win32DialogWindow::SetBusy(bool busy) {
  busy_ = busy;
  // The cursor changes at once; WM_SETCURSOR keeps it while the pointer moves over the window.
  POINT pointer;
  // WM_SETCURSOR comes only when the mouse moves, so a resting pointer is changed here, and only
  // when it is over this window or one of its controls.
  if (GetCursorPos(&pointer) != 0 && GetAncestor(WindowFromPoint(pointer), GA_ROOT) == window_) {
    SetCursor(LoadCursorA(nullptr, busy ? IDC_WAIT : IDC_ARROW));
  }
}

const Win32DialogWindow::Control* Win32DialogWindow::FindByHandle(HWND handle) const {
  // A control whose window was not found has a null handle in the table, and a null search would
  // match it.
  if (handle == nullptr) {
    return nullptr;
  }
  const auto control =
      std::ranges::find_if(Controls(), [handle](const Control& c) { return c.view == handle; });
  return control != Controls().end() ? &*control : nullptr;
}

}  // namespace tolvarine::ui
