#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "ui/control.h"
#include "ui/data_exchange.h"
#include "ui/dialog_host.h"
#include "ui/dialog_template.h"
#include "ui/dialog_window.h"
#include "ui/system_menu.h"

namespace tolvarine::ui {

// A dialog made from a template and run modally. Subclasses keep their members, exchange them with the
// controls in DoDataExchange, set up in OnInitDialog and react to the user through the message map.
//
// The keyboard works as dialog users expect: Enter presses the push button that has the focus, else the
// template's default push button (nothing when that one is disabled), else sends kIdOk; Escape sends
// kIdCancel; the close box and the window menu's Close send kIdCancel too, and exist only with a window menu.
class Dialog : private DialogEvents {
 public:
  Dialog(DialogHost& host, const DialogTemplate& dialog_template);
  ~Dialog() override;
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  // Opens the window, runs it until the dialog ends and answers the result given to EndDialog (kIdOk after
  // OK, kIdCancel after Cancel); -1 when the window could not be made. Called on another thread (a
  // command's), it runs on the user-interface thread while the calling thread waits for its end.
  int DoModal();
  // Ends the modal run once the current handler returns.
  void EndDialog(int result);
  // Exchanges every member with its control: out of the controls when `save_and_validate`, else into them.
  // False when a value did not validate.
  bool UpdateData(bool save_and_validate = true);

  [[nodiscard]] Control Item(int id) { return {this, id}; }
  // The window menu while the dialog is open, null without one.
  [[nodiscard]] SystemMenu* GetSystemMenu();
  void SetCaption(const std::string& caption);
  [[nodiscard]] std::string Caption() const;
  // The icon of the window's title bar and task bar entry.
  void SetIcon(int icon_id);
  void GotoDlgCtrl(int id);
  // The control that has the focus; kNoControl when none has it or the dialog is not open.
  [[nodiscard]] int FocusedControl() const { return window_ != nullptr ? window_->Focus() : kNoControl; }

  // A busy dialog ignores the user (clicks, keys, its close box and window menu) and tells the window to show
  // it; a command that holds the user-interface thread makes its window busy until it returns.
  void SetBusy(bool busy);
  [[nodiscard]] bool IsBusy() const { return busy_; }

  [[nodiscard]] bool IsOpen() const { return window_ != nullptr; }
  [[nodiscard]] DialogHost& Host() const { return host_; }
  [[nodiscard]] const DialogTemplate& Template() const { return template_; }

 protected:
  virtual void DoDataExchange(DataExchange& dx);
  // Fills the lists from the template's items, then exchanges the members into the controls. Answers true to
  // have the focus given to the first control that takes it.
  virtual bool OnInitDialog();
  // Exchanges the members out of the controls and ends the dialog with kIdOk, unless a value did not
  // validate.
  virtual void OnOK();
  virtual void OnCancel();
  // The window menu's commands; the default handles Close and Minimize.
  virtual void OnSysCommand(int command);

  // The message map. Without an entry a click on kIdOk runs OnOK and one on kIdCancel runs OnCancel.
  void MapClicked(int id, std::function<void()> handler);
  void MapSelectionChange(int id, std::function<void()> handler);
  void MapShortcut(Shortcut shortcut, std::function<void()> handler);

 private:
  friend class Control;

  [[nodiscard]] DialogWindow* Window() const { return window_.get(); }
  [[nodiscard]] int FirstTabStop() const;
  void FillListsFromTemplate();

  void OnControlEvent(int id, Notification notification) override;
  void OnEnterKey() override;
  void OnEscapeKey() override;
  void OnCloseBox() override;
  void OnSystemMenuCommand(int command) override;
  void OnShortcut(Shortcut shortcut) override;
  [[nodiscard]] const SystemMenu* WindowMenu() const override;

  DialogHost& host_;
  const DialogTemplate& template_;
  std::unique_ptr<DialogWindow> window_;
  std::optional<SystemMenu> system_menu_;
  std::map<std::pair<int, Notification>, std::function<void()>> message_map_;
  std::map<Shortcut, std::function<void()>> shortcuts_;
  bool ended_ = false;
  int result_ = 0;
  bool busy_ = false;
};

}  // namespace tolvarine::ui
