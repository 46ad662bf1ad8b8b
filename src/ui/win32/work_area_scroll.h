#pragma once

#include "ui/win32/windows_api.h"

namespace tolvarine::ui {

// Keeps a dialog's window inside the work area of its monitor. A dialog taller than the work area (large
// text, a small screen) is cut to it and gets a vertical scroll bar that moves its controls. It opens at its
// top, where its first controls are, wherever the focus starts; a control the focus moves to later is
// scrolled into view, so that every control can be reached with the mouse as with the keyboard. A dialog that
// fits is left as its template made it.
class WorkAreaScroll {
 public:
  // After the dialog manager has made the window, before it is shown.
  void Fit(HWND window);
  [[nodiscard]] bool Scrolls() const { return scrolls_; }

  // WM_VSCROLL and WM_MOUSEWHEEL; false for a window that does not scroll.
  bool OnScroll(HWND window, UINT message, WPARAM wparam);
  // Scrolls the control with the focus into view when it is another one than last time.
  void FollowFocus(HWND window);
  // Once the window shows with its first focus: that focus is not followed, the window stays at its top.
  void Opened(HWND window);
  // Scrolls the least that brings the area (in the client's pixels) into view; the bottom of an area taller
  // than the window.
  void Reveal(HWND window, const RECT& area);

 private:
  void ScrollTo(HWND window, int position);

  bool scrolls_ = false;
  int position_ = 0;        // how far the controls are moved up, in pixels
  int content_height_ = 0;  // the client height the template asks for
  HWND followed_ = nullptr;
};

}  // namespace tolvarine::ui
