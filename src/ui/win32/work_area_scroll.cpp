#include "ui/win32/work_area_scroll.h"

#include <algorithm>

namespace tolvarine::ui {
namespace {

int Height(const RECT& rect) {
  return rect.bottom - rect.top;
}

int Width(const RECT& rect) {
  return rect.right - rect.left;
}

int PageHeight(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  return Height(client);
}

}  // namespace

void WorkAreaScroll::Fit(HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor) == 0) {
    return;
  }
  RECT frame;
  GetWindowRect(window, &frame);
  const RECT& work = monitor.rcWork;
  if (Height(frame) <= Height(work)) {
    return;
  }
  content_height_ = PageHeight(window);
  scrolls_ = true;
  SetWindowLongPtrW(window, GWL_STYLE, GetWindowLongPtrW(window, GWL_STYLE) | WS_VSCROLL);
  const int width = std::min(Width(frame) + GetSystemMetrics(SM_CXVSCROLL), Width(work));
  SetWindowPos(window, nullptr, std::clamp(frame.left, work.left, work.right - width), work.top, width,
               Height(work), SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMax = content_height_ - 1;
  info.nPage = static_cast<UINT>(PageHeight(window));
  SetScrollInfo(window, SB_VERT, &info, TRUE);
}

bool WorkAreaScroll::OnScroll(HWND window, UINT message, WPARAM wparam) {
  if (!scrolls_) {
    return false;
  }
  const int page = PageHeight(window);
  const int line = std::max(1, page / 20);
  if (message == WM_MOUSEWHEEL) {
    ScrollTo(window, position_ - GET_WHEEL_DELTA_WPARAM(wparam) * 3 * line / WHEEL_DELTA);
    return true;
  }
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_TRACKPOS;
  GetScrollInfo(window, SB_VERT, &info);
  switch (LOWORD(wparam)) {
    case SB_LINEUP:
      ScrollTo(window, position_ - line);
      break;
    case SB_LINEDOWN:
      ScrollTo(window, position_ + line);
      break;
    case SB_PAGEUP:
      ScrollTo(window, position_ - page);
      break;
    case SB_PAGEDOWN:
      ScrollTo(window, position_ + page);
      break;
    case SB_TOP:
      ScrollTo(window, 0);
      break;
    case SB_BOTTOM:
      ScrollTo(window, content_height_);
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      ScrollTo(window, info.nTrackPos);
      break;
    default:
      break;
  }
  return true;
}

void WorkAreaScroll::FollowFocus(HWND window) {
  HWND focus = GetFocus();
  if (!scrolls_ || focus == followed_ || focus == nullptr || IsChild(window, focus) == 0) {
    return;
  }
  followed_ = focus;
  RECT control;
  GetWindowRect(focus, &control);
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&control), 2);
  const int page = PageHeight(window);
  if (control.top < 0) {
    ScrollTo(window, position_ + control.top);
  } else if (control.bottom > page) {
    ScrollTo(window, position_ + control.bottom - page);
  }
}

void WorkAreaScroll::Opened(HWND window) {
  followed_ = GetFocus();
  ScrollTo(window, 0);
}

void WorkAreaScroll::Reveal(HWND window, const RECT& area) {
  if (!scrolls_) {
    return;
  }
  const int page = PageHeight(window);
  if (area.bottom > page || Height(area) > page) {
    ScrollTo(window, position_ + area.bottom - page);
  } else if (area.top < 0) {
    ScrollTo(window, position_ + area.top);
  }
}

void WorkAreaScroll::ScrollTo(HWND window, int position) {
  const int last = std::max(0, content_height_ - PageHeight(window));
  position = std::clamp(position, 0, last);
  if (position == position_) {
    return;
  }
  ScrollWindowEx(window, 0, position_ - position, nullptr, nullptr, nullptr, nullptr,
                 SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
  position_ = position;
  SetScrollPos(window, SB_VERT, position_, TRUE);
}

}  // namespace tolvarine::ui
