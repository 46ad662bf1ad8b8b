#include "ui/win32/list_box_lines.h"

namespace tolvarine::ui {
namespace {

// The tab stop in pixels, as the list converts it: in the dialog's units.
int TabStopPixels(HWND list) {
  RECT stop{0, 0, ListBoxLines::kTabStopUnits, 0};
  MapDialogRect(GetParent(list), &stop);
  return stop.right;
}

}  // namespace

void ListBoxLines::SetUp(HWND list) {
  int stop = kTabStopUnits;
  SendMessageW(list, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop));
}

void ListBoxLines::Fit(HWND list, const std::wstring& line) {
  HDC context = GetDC(list);
  if (context == nullptr) {
    return;
  }
  HGDIOBJ old_font = SelectObject(context, reinterpret_cast<HGDIOBJ>(SendMessageW(list, WM_GETFONT, 0, 0)));
  int stop = TabStopPixels(list);
  const DWORD size = GetTabbedTextExtentW(context, line.c_str(), static_cast<int>(line.size()), 1, &stop);
  SIZE average{};
  GetTextExtentPoint32W(context, L"x", 1, &average);
  SelectObject(context, old_font);
  ReleaseDC(list, context);
  // The list draws a line a little in from its edge; an average character's room keeps the last one whole.
  const int width = static_cast<int>(LOWORD(size)) + average.cx;
  if (width > static_cast<int>(SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0))) {
    SendMessageW(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(width), 0);
  }
}

}  // namespace tolvarine::ui
