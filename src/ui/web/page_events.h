#pragma once

namespace tolvarine::ui::web {

// What the page reports the user did to a window (tolvarine_ui_wait_event's answer). The page's script takes
// these numbers from the constants module the build writes (tools/write_page_constants.cpp), by these names.
enum class PageEvent : int {
  Clicked = 1,           // control; value: a check box's new state
  SelectionChanged = 2,  // control; value: the line picked
  Enter = 3,
  Escape = 4,
  CloseBox = 5,
  MenuCommand = 6,  // value: the command
  Shortcut = 7,     // value: the Shortcut (ui/dialog_window.h)
  Typed = 8,        // control; text: the drop-down's edit field
  Focus = 9,        // control
};

}  // namespace tolvarine::ui::web
