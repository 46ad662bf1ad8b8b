#pragma once

#include <string>

namespace tolvarine::ui {

class SystemMenu;

// The id Focus() answers when no control has the focus.
inline constexpr int kNoControl = 0;

enum class Notification {
  Clicked,           // a push button pressed, a check box clicked
  SelectionChanged,  // the user picked a line of a list
};

// Keys with one meaning everywhere, which a window hands to its dialog whichever control has the focus.
enum class Shortcut {
  Help,       // F1
  SelectAll,  // Ctrl+A
  Copy,       // Ctrl+C
};

// What a dialog's window reports to its dialog, on the user-interface thread; the dialog turns it into
// handler calls. Hosts call these for the user's clicks and keys, and may call them to act for the user.
class DialogEvents {
 public:
  virtual ~DialogEvents() = default;

  virtual void OnControlEvent(int id, Notification notification) = 0;
  virtual void OnEnterKey() = 0;
  virtual void OnEscapeKey() = 0;
  // Ignored by a dialog without a window menu: it has no close box.
  virtual void OnCloseBox() = 0;
  virtual void OnSystemMenuCommand(int command) = 0;
  virtual void OnShortcut(Shortcut shortcut) = 0;
  // The window menu to show, null when the dialog has none.
  [[nodiscard]] virtual const SystemMenu* WindowMenu() const = 0;
};

// A dialog's window while it runs, made by a host from the template. Controls are reached by id; an operation
// that does not fit the control's kind does nothing and answers -1, 0, false or an empty text.
class DialogWindow {
 public:
  virtual ~DialogWindow() = default;

  // Shows the window and returns the result given to EndModal once the dialog has ended.
  virtual int RunModal() = 0;
  virtual void EndModal(int result) = 0;

  virtual void SetCaption(const std::string& caption) = 0;
  [[nodiscard]] virtual std::string Caption() const = 0;
  virtual void SetIcon(int icon_id) = 0;
  virtual void Minimize() = 0;

  [[nodiscard]] virtual bool HasControl(int id) const = 0;
  // Does nothing to a list box or a drop-down list; sets the edit field of a drop-down.
  virtual void SetText(int id, const std::string& text) = 0;
  [[nodiscard]] virtual std::string Text(int id) const = 0;
  virtual void SetCheck(int id, int state) = 0;
  [[nodiscard]] virtual int Check(int id) const = 0;
  virtual void Enable(int id, bool enable) = 0;
  [[nodiscard]] virtual bool IsEnabled(int id) const = 0;
  virtual void Show(int id, bool show) = 0;
  [[nodiscard]] virtual bool IsVisible(int id) const = 0;
  virtual void SetFocus(int id) = 0;
  [[nodiscard]] virtual int Focus() const = 0;

  // Lists (list boxes and drop-downs). Indexes are 0-based; -1 means none.
  virtual int AddString(int id, const std::string& text) = 0;  // the new line's index
  [[nodiscard]] virtual int Count(int id) const = 0;
  [[nodiscard]] virtual std::string ItemText(int id, int index) const = 0;
  // Selects a line and answers its index; an index outside the list clears the selection and answers -1.
  virtual int SetCurSel(int id, int index) = 0;
  [[nodiscard]] virtual int CurSel(int id) const = 0;
  // Marks every line of a list box that allows no selection of its own, to show what a copy takes.
  virtual void SelectAllLines(int id) = 0;
  // Scrolls the line to the top; false, and no change, for an index outside the list.
  virtual bool SetTopIndex(int id, int index) = 0;
  [[nodiscard]] virtual int TopIndex(int id) const = 0;

  // Draws the control now, while the user-interface thread is busy in a command.
  virtual void RepaintNow(int id) = 0;

  // Progress bars: `done` steps of `total`.
  virtual void SetProgress(int id, int done, int total) = 0;

  // While busy the window shows the busy cursor and drops the user's input and the close box, but goes on
  // painting, moving and answering the window manager.
  virtual void SetBusy(bool busy) = 0;
};

}  // namespace tolvarine::ui
