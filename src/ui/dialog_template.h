#pragma once

#include <string>
#include <vector>

namespace tolvarine::ui {

// The results of a modal run, and the command ids that Enter and Escape send when nothing else takes them.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
// The id of labels nobody addresses; several controls of a template may share it.
inline constexpr int kStaticId = -1;

// A rectangle in dialog units: a quarter of the font's average character width across, an eighth of its
// height down.
struct DialogRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

enum class ControlKind {
  PushButton,
  DefaultPushButton,  // pressed by Enter while no other push button has the focus
  CheckBox,           // automatic two-state: a click ticks or unticks it
  DropDownList,       // a closed list that shows its selected item
  DropDown,           // the same with an edit field the user can type into
  ListBox,
  StaticText,
  Icon,         // the template's text names the icon resource ("128"); an icon takes its own size
  ProgressBar,  // how far a long operation has come, in steps done of all
};

struct ControlStyle {
  bool hidden = false;
  bool disabled = false;
  // Only push buttons, check boxes and lists take the focus; statics and icons ignore this.
  bool tab_stop = true;
  // A list box whose lines can only be read and scrolled.
  bool no_selection = false;
  // Lists insert lines in alphabetical order, ignoring case; unsorted lists keep the order of adding.
  bool sorted = false;
  // Statics show '&' as it is instead of underlining the letter after it.
  bool no_prefix = false;
};

struct ControlTemplate {
  int id = kStaticId;
  ControlKind kind = ControlKind::StaticText;
  std::string text;
  // For a drop-down the height is that of the opened list.
  DialogRect rect;
  ControlStyle style;
  // The lines a list is filled with when the dialog opens, in this order.
  std::vector<std::string> items;
  // What a screen reader calls a control that shows no text and has no label beside it (a progress bar
  // under a list); empty: the dialog's caption.
  std::string accessible_name;
};

struct DialogStyle {
  // A window menu, and with it the close box; a dialog without one can only be ended by its buttons and keys.
  bool system_menu = true;
  bool minimize_box = false;
  // A window of its own in the task bar rather than one owned by the window that opened it.
  bool app_window = false;
};

// Everything a host needs to build a dialog's window; dialogs are data, not code.
struct DialogTemplate {
  int id = 0;
  std::string caption;
  int width = 0;  // dialog units
  int height = 0;
  std::string font_face = "Arial";
  int font_points = 10;
  DialogStyle style;
  std::vector<ControlTemplate> controls;  // in tab order

  // The first control with this id, null when there is none.
  [[nodiscard]] const ControlTemplate* Find(int control_id) const;
  // The template's default push button, null when it has none.
  [[nodiscard]] const ControlTemplate* DefaultButton() const;
};

[[nodiscard]] bool IsPushButton(ControlKind kind);
[[nodiscard]] bool IsList(ControlKind kind);  // list boxes and both kinds of drop-down
[[nodiscard]] bool TakesFocus(ControlKind kind);

}  // namespace tolvarine::ui
