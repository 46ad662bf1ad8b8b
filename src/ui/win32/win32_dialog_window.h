#pragma once

#include <string>
#include <vector>

#include "ui/dialog_template.h"
#include "ui/dialog_window.h"
#include "ui/win32/windows_api.h"

namespace tolvarine::ui {

class Win32DialogHost;

// A dialog's window made by Windows' dialog manager from its template, with the real control classes. The
// window is made hidden when the dialog is set up and shown when its modal loop starts.
class Win32DialogWindow final : public DialogWindow {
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
  [[nodiscard]] bool HasControl(int id) const override { return Find(id) != nullptr; }
  void SetText(int id, const std::string& text) override;
  [[nodiscard]] std::string Text(int id) const override;
  void SetCheck(int id, int state) override;
  [[nodiscard]] int Check(int id) const override;
  void Enable(int id, bool enable) override;
  [[nodiscard]] bool IsEnabled(int id) const override;
  void Show(int id, bool show) override;
  [[nodiscard]] bool IsVisible(int id) const override;
  void SetFocus(int id) override;
  [[nodiscard]] int Focus() const override;
  int AddString(int id, const std::string& text) override;
  [[nodiscard]] int Count(int id) const override;
  [[nodiscard]] std::string ItemText(int id, int index) const override;
  int SetCurSel(int id, int index) override;
  [[nodiscard]] int CurSel(int id) const override;
  void SelectAllLines(int id) override;
  bool SetTopIndex(int id, int index) override;
  [[nodiscard]] int TopIndex(int id) const override;
  void RepaintNow(int id) override;
  void SetProgress(int id, int done, int total) override;
  void SetBusy(bool busy) override;

 private:
  struct ControlView {
    const ControlTemplate* definition = nullptr;
    HWND handle = nullptr;
  };

  static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  INT_PTR OnMessage(UINT message, WPARAM wparam, LPARAM lparam);
  void OnCommand(WPARAM wparam, LPARAM lparam);
  bool OnSysCommand(WPARAM command);
  void PaintMinimized();
  void AddWindowMenuEntries();
  void MoveFocusTo(HWND control);
  [[nodiscard]] const ControlView* Find(int id) const;
  [[nodiscard]] const ControlView* FindByHandle(HWND handle) const;
  [[nodiscard]] const ControlView* FindList(int id) const;
  [[nodiscard]] std::vector<std::string> Lines(const ControlView& list) const;

  Win32DialogHost& host_;
  const DialogTemplate& template_;
  DialogEvents& events_;
  HWND window_ = nullptr;
  std::vector<ControlView> controls_;
  HICON icon_ = nullptr;  // shared resources: loaded once per process, never destroyed
  int pending_focus_ = kNoControl;
  bool busy_ = false;
  bool ended_ = false;
  int result_ = 0;
};

}  // namespace tolvarine::ui
