#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/dialog_host.h"
#include "ui/open_dialogs.h"
#include "ui/ui_thread_queue.h"

namespace tolvarine::ui {

class HeadlessDialog;

// Runs dialogs without a screen: every control's state is kept in memory, and a script plays the user.
//
// A script is queued per template id before the code under test opens that dialog. When the dialog's modal
// run starts (after OnInitDialog) the host takes the oldest script queued for its template and calls it with
// the open dialog; the script clicks, ticks, picks and types, reads what the dialog shows, and ends the
// dialog as a user would. Handlers that open further dialogs run right inside the script's click, and those
// dialogs take their own scripts, so nested modal dialogs script naturally.
//
// What cannot happen with a user is recorded in Problems() instead: a dialog that opens with no script for
// it, one still open when its script returns (its run then answers -1), a control id the dialog lacks.
class HeadlessHost : public DialogHost {
 public:
  using Script = std::function<void(HeadlessDialog& dialog)>;

  HeadlessHost();
  ~HeadlessHost() override;
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;

  // Queues the user's part for the next opening of the dialog made from template `template_id`.
  void Expect(int template_id, Script script);
  // Plays the user of every dialog that has no script of its own queued; the command line prints the dialog
  // and answers for the user here.
  void SetDefaultScript(Script script);

  std::unique_ptr<DialogWindow> CreateDialogWindow(const DialogTemplate& dialog_template,
                                                   DialogEvents& events) override;
  // Runs the hook set with WhileBusy, as the user acting while a command holds the windows.
  void ProcessEventsWhileBusy() override;
  // What the user does while a command runs: called from every ProcessEventsWhileBusy.
  void WhileBusy(std::function<void()> hook) { while_busy_ = std::move(hook); }
  // The test's thread is the user-interface thread: calls posted from a command thread wait until the test
  // runs them with RunPostedUntil.
  UiThreadQueue& UiQueue() override { return queue_; }
  // Runs what other threads post, in order, until `done` answers true; `done` is asked before the first call
  // and after each one.
  void RunPostedUntil(const std::function<bool()>& done);
  void SetClipboardText(const std::string& text) override { clipboard_ = text; }
  [[nodiscard]] const std::string& ClipboardText() const { return clipboard_; }

  [[nodiscard]] const std::vector<std::string>& Problems() const { return problems_; }
  // The template ids of the dialogs opened so far, in the order they opened.
  [[nodiscard]] const std::vector<int>& Opened() const { return opened_; }
  // Scripts queued but not yet taken by an opening dialog.
  [[nodiscard]] int PendingScripts() const;
  // The dialog the user can reach now (the innermost open one), null when none is open.
  [[nodiscard]] HeadlessDialog* Top() const { return open_.Top(); }

 private:
  friend class HeadlessDialog;

  [[nodiscard]] Script TakeScript(int template_id);
  void Report(std::string problem);
  void Push(HeadlessDialog* dialog);
  void Pop(HeadlessDialog* dialog);

  UiThreadQueue queue_;
  std::map<int, std::deque<Script>> scripts_;
  Script default_script_;
  std::function<void()> while_busy_;
  std::string clipboard_;
  std::vector<std::string> problems_;
  std::vector<int> opened_;
  OpenDialogs<HeadlessDialog> open_;
};

}  // namespace tolvarine::ui
