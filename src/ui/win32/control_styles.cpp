#include "ui/win32/control_styles.h"

#include "ui/win32/windows_api.h"

namespace tolvarine::ui {
namespace {

constexpr std::uint16_t kButtonAtom = 0x0080;
constexpr std::uint16_t kStaticAtom = 0x0082;
constexpr std::uint16_t kListBoxAtom = 0x0083;
constexpr std::uint16_t kComboBoxAtom = 0x0085;

std::uint32_t KindStyle(const ControlTemplate& control) {
  switch (control.kind) {
    case ControlKind::PushButton:
      return BS_PUSHBUTTON;
    case ControlKind::DefaultPushButton:
      return BS_DEFPUSHBUTTON;
    case ControlKind::CheckBox:
      return BS_AUTOCHECKBOX;
    case ControlKind::DropDownList:
      return CBS_DROPDOWNLIST | WS_VSCROLL;
    case ControlKind::DropDown:
      return CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL;
    case ControlKind::ListBox:
      // Lines keep the order the host inserts them in (sorted lists are ordered by the dialog layer's rule,
      // not the control's), the list keeps the height it is given, and it tells the dialog about clicks. Tabs
      // go to tab stops, and a line wider than the list scrolls sideways (ListBoxLines).
      return LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_USETABSTOPS | WS_BORDER | WS_VSCROLL | WS_HSCROLL |
             (control.style.no_selection ? LBS_NOSEL : 0U);
    case ControlKind::StaticText:
      return SS_LEFT | (control.style.no_prefix ? SS_NOPREFIX : 0U);
    case ControlKind::Icon:
      return SS_ICON;
    case ControlKind::ProgressBar:
      return 0;
  }
  return 0;
}

}  // namespace

Win32ControlClass ControlClassOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton:
    case ControlKind::CheckBox:
      return {.atom = kButtonAtom};
    case ControlKind::DropDownList:
    case ControlKind::DropDown:
      return {.atom = kComboBoxAtom};
    case ControlKind::ListBox:
      return {.atom = kListBoxAtom};
    case ControlKind::StaticText:
    case ControlKind::Icon:
      return {.atom = kStaticAtom};
    case ControlKind::ProgressBar:
      return {.name = PROGRESS_CLASSW};
  }
  return {.atom = kStaticAtom};
}

std::uint32_t ControlStyleOf(const ControlTemplate& control) {
  std::uint32_t style = WS_CHILD | KindStyle(control);
  if (!control.style.hidden) {
    style |= WS_VISIBLE;
  }
  if (control.style.disabled) {
    style |= WS_DISABLED;
  }
  if (TakesFocus(control.kind) && control.style.tab_stop) {
    style |= WS_TABSTOP;
  }
  return style;
}

std::uint32_t DialogStyleOf(const DialogStyle& style) {
  // Not visible: the host shows the window once the dialog has filled it in.
  std::uint32_t bits = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
  if (style.system_menu) {
    bits |= WS_SYSMENU;
  }
  if (style.minimize_box) {
    bits |= WS_MINIMIZEBOX;
  }
  return bits;
}

std::uint32_t DialogExtendedStyleOf(const DialogStyle& style) {
  return style.app_window ? WS_EX_APPWINDOW : 0U;
}

}  // namespace tolvarine::ui
