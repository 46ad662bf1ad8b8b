#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "ui/dialog_host.h"
#include "ui/open_dialogs.h"

class QDialog;

namespace tolvarine::ui {

class QtDialogWindow;
class QtQueueWaker;

// Runs dialogs as Qt Widgets windows. Needs a QApplication; everything runs on its thread.
class QtDialogHost final : public DialogHost {
 public:
  QtDialogHost();
  ~QtDialogHost() override;
  QtDialogHost(const QtDialogHost&) = delete;
  QtDialogHost& operator=(const QtDialogHost&) = delete;

  // Called once a dialog is on the screen and its modal loop runs: the screenshot tool takes its picture
  // here.
  using OpenHook = std::function<void(QtDialogWindow& window)>;

  std::unique_ptr<DialogWindow> CreateDialogWindow(const DialogTemplate& dialog_template,
                                                   DialogEvents& events) override;

  // Every pending event but the user's input to busy windows, which is dropped.
  void ProcessEventsWhileBusy() override;
  UiThreadQueue& UiQueue() override { return queue_; }
  void SetClipboardText(const std::string& text) override;

  void SetOpenHook(OpenHook hook) { open_hook_ = std::move(hook); }

 private:
  friend class QtDialogWindow;

  // The dialogs whose modal loops run, innermost last: a new dialog belongs to the innermost one.
  OpenDialogs<QDialog> open_;
  OpenHook open_hook_;
  UiThreadQueue queue_;
  // Going first, it stops watching for wake-ups before the queue goes.
  std::unique_ptr<QtQueueWaker> queue_waker_;
};

}  // namespace tolvarine::ui
