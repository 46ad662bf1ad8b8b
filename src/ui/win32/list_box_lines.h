#pragma once

#include <string>

#include "ui/win32/windows_api.h"

namespace tolvarine::ui {

// How a dialog's list box shows its lines: a tab moves on to the next tab stop, as text editors and the Qt
// host show it, and a line wider than the list can be scrolled to sideways, so every line can be read whole.
// The lines' text stays as it was added.
class ListBoxLines {
 public:
  // Every 32 dialog units: eight average characters of the dialog's font.
  static constexpr int kTabStopUnits = 32;

  // After the dialog manager has made the list (with LBS_USETABSTOPS and WS_HSCROLL).
  static void SetUp(HWND list);
  // After a line was added: widens the list's scrollable extent to the line as drawn, when it is wider.
  static void Fit(HWND list, const std::wstring& line);
};

}  // namespace tolvarine::ui
