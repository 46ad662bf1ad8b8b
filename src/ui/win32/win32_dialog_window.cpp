#include "ui/win32/win32_dialog_window.h"

#include <algorithm>

#include "app/minimized_icon.h"
#include "platform/windows/wide_text.h"
#include "ui/list_order.h"
#include "ui/system_menu.h"
#include "ui/win32/dialog_template_image.h"
#include "ui/win32/win32_dialog_host.h"

namespace tolvarine::ui {
namespace {

using platform::windows::Utf8FromWide;
using platform::windows::WideFromUtf8;

// Posted when a modal loop starts, so that the open hook runs inside it.
constexpr UINT kOpenedMessage = WM_APP + 1;
constexpr WPARAM kFirstWindowCommand = 0xF000;
constexpr WPARAM kCloseCommand = 0xF060;

std::string WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return Utf8FromWide(text);
}

bool IsComboBox(ControlKind kind) {
  return kind == ControlKind::DropDown || kind == ControlKind::DropDownList;
}

bool ControlKeeps(HWND focus, const MSG& message, LRESULT needs) {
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
    controls_.push_back({.definition = &definition, .handle = child});
    child = child != nullptr ? GetWindow(child, GW_HWNDNEXT) : nullptr;
  }
  host_.windows_.push_back(this);
}

Win32DialogWindow::~Win32DialogWindow() {
  std::erase(host_.windows_, this);
  if (window_ != nullptr) {
    SetWindowLongPtrW(window_, DWLP_USER, 0);
    DestroyWindow(window_);
  }
}

HWND Win32DialogWindow::ControlHandle(int id) const {
  const ControlView* control = Find(id);
  return control != nullptr ? control->handle : nullptr;
}

INT_PTR CALLBACK Win32DialogWindow::DialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    auto* self = reinterpret_cast<Win32DialogWindow*>(lparam);
    self->window_ = window;
    SetWindowLongPtrW(window, DWLP_USER, lparam);
    return FALSE;  // the dialog layer gives the focus when it has set the dialog up
  }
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
  const ControlView* control = FindByHandle(reinterpret_cast<HWND>(lparam));
  if (control == nullptr) {
    return;
  }
  const int id = control->definition->id;
  const WORD code = HIWORD(wparam);
  const ControlKind kind = control->definition->kind;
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
  if ((command & 0xFFF0U) == kCloseCommand) {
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
  const bool control = GetKeyState(VK_CONTROL) < 0;
  const bool alt = GetKeyState(VK_MENU) < 0;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const ControlView* focused = FindByHandle(focus);
  for (HWND parent = focus; focused == nullptr && parent != nullptr && parent != window_;
       parent = GetParent(parent)) {
    focused = FindByHandle(parent);  // the edit field of a drop-down belongs to the drop-down
  }
  const bool dropped = focused != nullptr && IsComboBox(focused->definition->kind) &&
                       SendMessageW(focused->handle, CB_GETDROPPEDSTATE, 0, 0) != 0;
  switch (message.wParam) {
    case VK_RETURN:
    case VK_ESCAPE:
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
  if (const ControlView* focus = Find(pending_focus_)) {
    MoveFocusTo(focus->handle);
  }
  host_.open_.push_back(this);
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
  }
  std::erase(host_.open_, this);
  // The owner is enabled before this window goes, so that Windows activates it rather than another program.
  if (disable_owner) {
    EnableWindow(owner, TRUE);
  }
  ShowWindow(window_, SW_HIDE);
  return ended_ ? result_ : -1;
}

void Win32DialogWindow::EndModal(int result) {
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

void Win32DialogWindow::SetText(int id, const std::string& text) {
  const ControlView* control = Find(id);
  if (control == nullptr) {
    return;
  }
  const ControlKind kind = control->definition->kind;
  if (kind == ControlKind::ListBox || kind == ControlKind::DropDownList || kind == ControlKind::Icon ||
      kind == ControlKind::ProgressBar) {
    return;
  }
  SetWindowTextW(control->handle, WideFromUtf8(text).c_str());
}

std::string Win32DialogWindow::Text(int id) const {
  const ControlView* control = Find(id);
  if (control == nullptr || control->definition->kind == ControlKind::ListBox) {
    return {};
  }
  return WindowText(control->handle);
}

void Win32DialogWindow::SetCheck(int id, int state) {
  const ControlView* control = Find(id);
  if (control != nullptr && control->definition->kind == ControlKind::CheckBox) {
    SendMessageW(control->handle, BM_SETCHECK, state != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
  }
}

int Win32DialogWindow::Check(int id) const {
  const ControlView* control = Find(id);
  return control != nullptr && control->definition->kind == ControlKind::CheckBox &&
                 SendMessageW(control->handle, BM_GETCHECK, 0, 0) == BST_CHECKED
             ? 1
             : 0;
}

void Win32DialogWindow::Enable(int id, bool enable) {
  if (const ControlView* control = Find(id)) {
    EnableWindow(control->handle, enable ? TRUE : FALSE);
  }
}

bool Win32DialogWindow::IsEnabled(int id) const {
  const ControlView* control = Find(id);
  return control != nullptr && IsWindowEnabled(control->handle) != 0;
}

void Win32DialogWindow::Show(int id, bool show) {
  if (const ControlView* control = Find(id)) {
    ShowWindow(control->handle, show ? SW_SHOWNA : SW_HIDE);
  }
}

bool Win32DialogWindow::IsVisible(int id) const {
  // The control's own flag: the dialog is still hidden while it is set up.
  const ControlView* control = Find(id);
  return control != nullptr && (GetWindowLongW(control->handle, GWL_STYLE) & WS_VISIBLE) != 0;
}

void Win32DialogWindow::SetFocus(int id) {
  const ControlView* control = Find(id);
  if (control == nullptr) {
    return;
  }
  if (IsWindowVisible(window_) == 0) {
    pending_focus_ = id;  // given when the window shows: a hidden window cannot take the focus
    return;
  }
  MoveFocusTo(control->handle);
}

void Win32DialogWindow::MoveFocusTo(HWND control) {
  // Through the dialog manager, which also moves the default button's frame.
  SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
}

int Win32DialogWindow::Focus() const {
  if (IsWindowVisible(window_) == 0) {
    return pending_focus_;
  }
  for (HWND focus = GetFocus(); focus != nullptr && focus != window_; focus = GetParent(focus)) {
    if (const ControlView* control = FindByHandle(focus)) {
      return control->definition->id;
    }
  }
  return kNoControl;
}

int Win32DialogWindow::AddString(int id, const std::string& text) {
  const ControlView* control = FindList(id);
  if (control == nullptr) {
    return -1;
  }
  // The dialog layer's order, not the control's own sorting, which follows the user's locale; -1 appends.
  const int position = control->definition->style.sorted ? InsertPosition(Lines(*control), text, true) : -1;
  const std::wstring wide = WideFromUtf8(text);
  const UINT insert = control->definition->kind == ControlKind::ListBox ? LB_INSERTSTRING : CB_INSERTSTRING;
  const LRESULT added = SendMessageW(control->handle, insert, static_cast<WPARAM>(position),
                                     reinterpret_cast<LPARAM>(wide.c_str()));
  return added >= 0 ? static_cast<int>(added) : -1;
}

int Win32DialogWindow::Count(int id) const {
  const ControlView* control = FindList(id);
  if (control == nullptr) {
    return -1;
  }
  const UINT count = control->definition->kind == ControlKind::ListBox ? LB_GETCOUNT : CB_GETCOUNT;
  return static_cast<int>(SendMessageW(control->handle, count, 0, 0));
}

std::string Win32DialogWindow::ItemText(int id, int index) const {
  const ControlView* control = FindList(id);
  if (control == nullptr || index < 0 || index >= Count(id)) {
    return {};
  }
  const bool list_box = control->definition->kind == ControlKind::ListBox;
  const auto length = SendMessageW(control->handle, list_box ? LB_GETTEXTLEN : CB_GETLBTEXTLEN,
                                   static_cast<WPARAM>(index), 0);
  std::wstring text(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
  const auto copied = SendMessageW(control->handle, list_box ? LB_GETTEXT : CB_GETLBTEXT,
                                   static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(std::max<LRESULT>(copied, 0)));
  return Utf8FromWide(text);
}

int Win32DialogWindow::SetCurSel(int id, int index) {
  const ControlView* control = FindList(id);
  if (control == nullptr || control->definition->style.no_selection) {
    return -1;
  }
  const int selection = index >= 0 && index < Count(id) ? index : -1;
  const UINT select = control->definition->kind == ControlKind::ListBox ? LB_SETCURSEL : CB_SETCURSEL;
  SendMessageW(control->handle, select, static_cast<WPARAM>(selection), 0);
  return selection;
}

int Win32DialogWindow::CurSel(int id) const {
  const ControlView* control = FindList(id);
  if (control == nullptr || control->definition->style.no_selection) {
    return -1;
  }
  const UINT selection = control->definition->kind == ControlKind::ListBox ? LB_GETCURSEL : CB_GETCURSEL;
  const LRESULT index = SendMessageW(control->handle, selection, 0, 0);
  return index >= 0 ? static_cast<int>(index) : -1;
}

void Win32DialogWindow::SelectAllLines(int /*id*/) {
  // A list box without selection cannot show one; what a copy takes is the whole log anyway.
}

bool Win32DialogWindow::SetTopIndex(int id, int index) {
  const ControlView* control = FindList(id);
  if (control == nullptr || control->definition->kind != ControlKind::ListBox || index < 0 ||
      index >= Count(id)) {
    return false;
  }
  // The list scrolls no further than its last page allows, as Windows' list boxes do.
  return SendMessageW(control->handle, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0) != LB_ERR;
}

int Win32DialogWindow::TopIndex(int id) const {
  const ControlView* control = FindList(id);
  if (control == nullptr || control->definition->kind != ControlKind::ListBox) {
    return -1;
  }
  return static_cast<int>(SendMessageW(control->handle, LB_GETTOPINDEX, 0, 0));
}

void Win32DialogWindow::RepaintNow(int id) {
  if (const ControlView* control = Find(id)) {
    UpdateWindow(control->handle);
  }
}

void Win32DialogWindow::SetProgress(int id, int done, int total) {
  const ControlView* control = Find(id);
  if (control == nullptr || control->definition->kind != ControlKind::ProgressBar) {
    return;
  }
  const int range = std::max(total, 0);
  SendMessageW(control->handle, PBM_SETRANGE32, 0, range);
  SendMessageW(control->handle, PBM_SETPOS, static_cast<WPARAM>(std::clamp(done, 0, range)), 0);
}

void Win32DialogWindow::SetBusy(bool busy) {
  busy_ = busy;
  // The cursor changes at once; WM_SETCURSOR keeps it while the pointer moves over the window.
  POINT pointer;
  if (GetCursorPos(&pointer) != 0 && GetAncestor(WindowFromPoint(pointer), GA_ROOT) == window_) {
    SetCursor(LoadCursorA(nullptr, busy ? IDC_WAIT : IDC_ARROW));
  }
}

const Win32DialogWindow::ControlView* Win32DialogWindow::Find(int id) const {
  const auto control =
      std::ranges::find_if(controls_, [id](const ControlView& c) { return c.definition->id == id; });
  return control != controls_.end() ? &*control : nullptr;
}

const Win32DialogWindow::ControlView* Win32DialogWindow::FindByHandle(HWND handle) const {
  if (handle == nullptr) {
    return nullptr;
  }
  const auto control =
      std::ranges::find_if(controls_, [handle](const ControlView& c) { return c.handle == handle; });
  return control != controls_.end() ? &*control : nullptr;
}

const Win32DialogWindow::ControlView* Win32DialogWindow::FindList(int id) const {
  const ControlView* control = Find(id);
  return control != nullptr && IsList(control->definition->kind) ? control : nullptr;
}

std::vector<std::string> Win32DialogWindow::Lines(const ControlView& list) const {
  std::vector<std::string> lines;
  const int count = Count(list.definition->id);
  for (int i = 0; i < count; ++i) {
    lines.push_back(ItemText(list.definition->id, i));
  }
  return lines;
}

}  // namespace tolvarine::ui
