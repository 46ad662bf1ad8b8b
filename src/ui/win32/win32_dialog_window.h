#pragma once

#include <string>
#include <vector>

#include "ui/control_table_window.h"
#include "ui/dialog_template.h"
#include "ui/dialog_window.h"
#include "ui/win32/windows_api.h"
#include "ui/win32/work_area_scroll.h"

namespace tolvarine::ui {

class Win32DialogHost;

// A dialog's window made by Windows' dialog manager from its template, with the real control classes. The
// window is made hidden when the dialog is set up and shown when its modal loop starts.
class Win32DialogWindow final : public ControlTableWindow<HWND> {
 public:
  Win32DialogWindow(Win32DialogHost& host, const DialogTemplate& dialog_template, DialogEvents& events,
                    HWND owner);
  ~Win32DialogWindow() override;
  Win32DialogWindow(const Win32DialogWindow&) = delete;
  Win32DialogWindow& operator=(const Win32DialogWindow&) = delete;

  // Null when the dialog manager could not make the window.
  [[nodiscard]] HWND Handle() const { return window_; }
  // The first control with this id, null when there is none.
  [[nodiscard]] HWND ControlHandle(int id) const;
  [[nodiscard]] const DialogTemplate& Template() const { return template_; }
  [[nodiscard]] DialogEvents& Events() const { return events_; }
  [[nodiscard]] bool IsBusy() const { return busy_; }

  // Enter, Escape, F1, Ctrl+A and Ctrl+C go to the dialog rather than to the dialog manager, unless the
  // control with the focus needs the key itself (an open drop-down, an edit field). True when taken.
  bool TranslateDialogKey(const MSG& message);

  // DialogWindow.
  int RunModal() override;
  void EndModal(int result) override;
  void SetCaption(const std::string& caption) override;
  [[nodiscard]] std::string Caption() const override;
  void SetIcon(int icon_id) override;
  void Minimize() override;
  [[nodiscard]] int Focus() const override;
  void SetBusy(bool busy) override;

 private:
  void WriteText(Control& control, const std::string& text) override;
  [[nodiscard]] std::string ReadText(const Control& control) const override;
  void WriteCheck(Control& control, bool checked) override;
  [[nodiscard]] bool ReadCheck(const Control& control) const override;
  void WriteEnabled(Control& control, bool enabled) override;
  [[nodiscard]] bool ReadEnabled(const Control& control) const override;
  void WriteVisible(Control& control, bool visible) override;
  [[nodiscard]] bool ReadVisible(const Control& control) const override;
  void GiveFocus(Control& control) override;
  [[nodiscard]] bool InsertLine(Control& list, int position, const std::string& text) override;
  [[nodiscard]] int LineCount(const Control& list) const override;
  [[nodiscard]] std::string LineText(const Control& list, int index) const override;
  void WriteSelection(Control& list, int index) override;
  [[nodiscard]] int ReadSelection(const Control& list) const override;
  void MarkAllLines(Control& list) override;
  [[nodiscard]] bool ScrollTo(Control& list, int index) override;
  [[nodiscard]] int ReadTopIndex(const Control& list) const override;
  void Repaint(Control& control) override;
  void ShowProgress(Control& bar, ProgressSteps steps) override;

  static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  INT_PTR OnMessage(UINT message, WPARAM wparam, LPARAM lparam);
  void OnCommand(WPARAM wparam, LPARAM lparam);
  bool OnSysCommand(WPARAM command);
  void PaintMinimized();
  void AddWindowMenuEntries();
  void MoveFocusTo(HWND control);
  // While a progress bar shows: scrolls a window cut to its screen so that the bar and the newest line of
  // its lists are in view.
  [[nodiscard]] bool ProgressShows() const;
  void RevealProgress();
  [[nodiscard]] const Control* FindByHandle(HWND handle) const;

  Win32DialogHost& host_;
  const DialogTemplate& template_;
  DialogEvents& events_;
  HWND window_ = nullptr;
  HICON icon_ = nullptr;  // shared resources: loaded once per process, never destroyed
  WorkAreaScroll scroll_;
  int pending_focus_ = kNoControl;
  bool busy_ = false;
  bool ended_ = false;
  int result_ = 0;
};

}  // namespace tolvarine::ui
